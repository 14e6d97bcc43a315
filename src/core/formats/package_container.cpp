#include "core/formats/package_container.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "core/formats/byte_reader.h"
#include "core/formats/cp932.h"

namespace {

constexpr qint64 kCopyChunk = qint64(1) << 20;
// The count line with blanks around the number, then the names.
constexpr qint64 kMaxCountLineBytes = 64;
constexpr qint64 kMaxHeaderBytes = kMaxCountLineBytes + kMaxPackageEntries * (kMaxEntryNameBytes + 2);

// The system's own description follows as a detail.
Failure unreadableFile(const QIODevice& in) {
    return Failure{QStringLiteral("ファイルを読めません（%1）。").arg(in.errorString())};
}

// Copies `length` bytes from `in` (at its position) to `out`, in pieces.
// Fails when `in` ends early.
Status copyBytes(QIODevice& in, QIODevice& out, qint64 length, QByteArray& buffer) {
    while (length > 0) {
        const qint64 want = std::min(length, kCopyChunk);
        const qint64 got = in.read(buffer.data(), want);
        if (got <= 0) return Failure{in.errorString()};
        if (out.write(buffer.constData(), got) != got) return Failure{out.errorString()};
        length -= got;
    }
    return succeeded();
}

// Copies inside the kernel, as `cat` does, so images do not pass through
// this process. Returns how many bytes it copied: fewer (even none) when the
// system cannot, and the caller copies the rest itself.
qint64 kernelCopy(int from, qint64 offset, int to, qint64 length) {
    qint64 done = 0;
#if defined(__linux__)
    loff_t in = offset;
    while (done < length) {
        const ssize_t n = ::copy_file_range(from, &in, to, nullptr, static_cast<size_t>(length - done), 0);
        if (n <= 0) break;
        done += n;
    }
#else
    (void)from, (void)offset, (void)to, (void)length;
#endif
    return done;
}

// Copies `length` bytes from `offset` in `in` to the position of `out`.
Status copyRange(QIODevice& in, qint64 offset, QIODevice& out, qint64 length, QByteArray& buffer) {
    auto* inFile = qobject_cast<QFileDevice*>(&in);
    auto* outFile = qobject_cast<QFileDevice*>(&out);
    qint64 done = 0;
    if (inFile && outFile && inFile->handle() >= 0 && outFile->handle() >= 0) {
        if (!outFile->flush()) return Failure{out.errorString()};
        done = kernelCopy(inFile->handle(), offset, outFile->handle(), length);
        // Tell the device where the kernel left its file.
        if (done > 0 && !outFile->seek(outFile->pos() + done)) return Failure{out.errorString()};
    }
    if (!in.seek(offset + done)) return Failure{in.errorString()};
    return copyBytes(in, out, length - done, buffer);
}

QByteArray headerBytes(const std::vector<QByteArray>& names) {
    // The count is written as a numeric print writes it: blank, digits, blank.
    QByteArray header = " " + QByteArray::number(qsizetype(names.size())) + " \r\n";
    for (const QByteArray& name : names) header += name + "\r\n";
    return header;
}

// The entry names and the header's length in bytes.
struct Header {
    std::vector<QString> names;
    qint64 size = 0;
};

std::optional<qsizetype> lineEnd(const QByteArray& bytes, qsizetype from, qsizetype maxLength) {
    const qsizetype end = bytes.indexOf("\r\n", from);
    if (end < 0 || end - from > maxLength) return std::nullopt;
    return end;
}

// Splits the header into its lines; fails when the count or a name is bad.
Outcome<Header> parseHeader(const QByteArray& head) {
    const auto countEnd = lineEnd(head, 0, kMaxCountLineBytes);
    if (!countEnd) return Failure{QStringLiteral("先頭にエントリ数の行がありません。")};
    const QByteArray countText = head.left(*countEnd).trimmed();
    bool numeric = !countText.isEmpty() && countText.size() <= 3;
    for (char c : countText) numeric = numeric && c >= '0' && c <= '9';
    const int count = numeric ? countText.toInt() : 0;
    if (count < 1 || count > kMaxPackageEntries)
        return Failure{
            QStringLiteral("エントリ数が 1 から %1 までの数ではありません。").arg(kMaxPackageEntries)};

    Header header;
    qsizetype pos = *countEnd + 2;
    for (int i = 0; i < count; ++i) {
        const auto end = lineEnd(head, pos, kMaxEntryNameBytes);
        if (!end) return Failure{QStringLiteral("%1 番目のエントリ名がないか、長すぎます。").arg(i + 1)};
        const QString name = cp932::decode(head.mid(pos, *end - pos));
        if (!isPlainEntryName(name))
            return Failure{QStringLiteral("%1 番目のエントリ名がファイル名ではありません。").arg(i + 1)};
        // Two entries of one name would land in one file on unpacking.
        const bool twice = std::any_of(header.names.begin(), header.names.end(), [&](const QString& n) {
            return n.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (twice) return Failure{QStringLiteral("%1 番目のエントリ名が重複しています。").arg(i + 1)};
        header.names.push_back(name);
        pos = *end + 2;
    }
    header.size = pos;
    return header;
}

}  // namespace

QString pageImageEntryName(int number) {
    return QStringLiteral("_C_%1.jpg").arg(number, 3, 10, QLatin1Char('0'));
}

bool isPlainEntryName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    if (QFile::encodeName(name).size() > kMaxEntryNameBytes) return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control;
    });
}

Status writePackage(QIODevice& out, const std::vector<PackageSource>& sources) {
    std::vector<QByteArray> names;
    std::vector<qint64> lengths;
    for (const PackageSource& source : sources) {
        const auto name = cp932::encode(source.name);
        if (!name || !isPlainEntryName(source.name))
            return Failure{QStringLiteral("パッケージに入れられない名前です: ") + source.name};
        const QFileInfo info(source.path);
        if (!info.isFile()) return Failure{QStringLiteral("ファイルが存在しません\r\r") + source.path};
        if (info.size() > std::numeric_limits<std::int32_t>::max())
            return Failure{QStringLiteral("ファイルが大きすぎて保存できません\r\r") + source.path};
        names.push_back(*name);
        lengths.push_back(info.size());
    }

    QByteArray head = headerBytes(names);
    ByteWriter table(head);
    for (qint64 length : lengths) table.i32(static_cast<std::int32_t>(length));
    if (out.write(head) != head.size()) return Failure{out.errorString()};

    QByteArray buffer(kCopyChunk, Qt::Uninitialized);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        QFile source(sources[i].path);
        if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return Failure{source.errorString() + QStringLiteral("\r\r") + sources[i].path};
        // The table already promised this length: a file that changed since
        // would make every later entry land in the wrong place.
        if (source.size() != lengths[i])
            return Failure{QStringLiteral("保存中にファイルが変更されました\r\r") + sources[i].path};
        if (Status s = copyRange(source, 0, out, lengths[i], buffer); !s.ok())
            return Failure{s.error() + QStringLiteral("\r\r") + sources[i].path};
    }
    return succeeded();
}

Outcome<std::vector<PackageEntry>> readPackageIndex(QIODevice& in) {
    const qint64 size = in.size();
    if (!in.seek(0)) return unreadableFile(in);
    const auto header = parseHeader(in.read(std::min(size, kMaxHeaderBytes)));
    if (!header.ok()) return Failure{header.error()};

    const auto& names = header.value().names;
    const qint64 tableBytes = qint64(names.size()) * 4;
    qint64 offset = header.value().size + tableBytes;
    if (offset > size) return Failure{QStringLiteral("長さの表が途中で切れています。")};
    if (!in.seek(header.value().size)) return unreadableFile(in);
    const QByteArray tableData = in.read(tableBytes);
    ByteReader table(tableData);

    std::vector<PackageEntry> entries;
    entries.reserve(names.size());
    for (const QString& name : names) {
        const auto length = table.i32();
        if (!length) return Failure{QStringLiteral("長さの表が途中で切れています。")};
        if (*length < 0 || *length > size - offset)
            return Failure{QStringLiteral("エントリ「%1」がファイルの終わりを越えています。").arg(name)};
        entries.push_back({name, offset, *length});
        offset += *length;
    }
    return entries;
}

const PackageEntry* findPackageEntry(const std::vector<PackageEntry>& entries, const QString& name) {
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const PackageEntry& e) {
        return e.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return it == entries.end() ? nullptr : &*it;
}

Outcome<QByteArray> readPackageEntry(QIODevice& in, const PackageEntry& entry) {
    if (!in.seek(entry.offset)) return unreadableFile(in);
    QByteArray bytes = in.read(entry.length);
    if (bytes.size() != entry.length)
        return Failure{QStringLiteral("エントリ「%1」が途中で切れています。").arg(entry.name)};
    return bytes;
}

Status extractPackageEntries(QIODevice& in, const std::vector<PackageEntry>& entries, const QString& folder) {
    const QDir dir(folder);
    QByteArray buffer(kCopyChunk, Qt::Uninitialized);
    for (const PackageEntry& entry : entries) {
        if (entry.length == 0) continue;
        // Names were checked when the index was read; checked again here
        // because this is the place that writes.
        if (!isPlainEntryName(entry.name))
            return Failure{QStringLiteral("エントリ名がファイル名ではありません。")};
        const QString path = dir.filePath(entry.name);
        // Never write through a link someone left in the folder.
        if (QFileInfo(path).isSymLink()) QFile::remove(path);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return Failure{out.errorString() + QStringLiteral("\r\r") + path};
        Status copied = copyRange(in, entry.offset, out, entry.length, buffer);
        if (copied.ok() && !out.flush()) copied = Failure{out.errorString()};
        if (!copied.ok()) {
            // No half-written file is left behind.
            out.remove();
            return Failure{copied.error() + QStringLiteral("\r\r") + path};
        }
    }
    return succeeded();
}
