/*
 * Writes and reads a recovery file. The file holds fixed leading bytes, a 32-bit version, and a
 * header of write time, editor folders and project path. Then come four numbers, the posting info
 * as work JSON, the pages as a data entry without their image paths, the image paths, and a
 * SHA-256 digest of all bytes before it. Reading checks the leading bytes, the version and the
 * digest before decoding any record, then reads the records back in the same order. The working
 * page is written as the last page and split off again when read.
 */
#include "core/session/recovery_file.h"

#include "core/formats/byte_reader.h"
#include "core/formats/data_entry.h"
#include "core/formats/work_json.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include <array>
#include <utility>

namespace {

constexpr char kMagic[] = "TavrelRecovery";
// sizeof counts the literal's terminating zero, which is not written.
constexpr qsizetype kMagicBytes = sizeof(kMagic) - 1;
constexpr std::uint32_t kVersion = 1;
constexpr auto kDigest = QCryptographicHash::Sha256;
// The length of a SHA-256 digest.
constexpr qsizetype kDigestBytes = 32;

Failure notRecovery() {
    return Failure{QStringLiteral("自動保存ファイルではありません。")};
}

Failure damaged() {
    return Failure{QStringLiteral("自動保存ファイルが壊れています。")};
}

bool hasMagic(QByteArrayView bytes) {
    return bytes.startsWith(QByteArrayView(kMagic, kMagicBytes));
}

// Texts and byte blocks carry a 32-bit length; texts are UTF-8.
class RecordWriter {
public:
    explicit RecordWriter(QByteArray& out) : w_(out) {}

    void u32(std::uint32_t v) { w_.u32(v); }
    void i32(std::int32_t v) { w_.i32(v); }
    void blob(const QByteArray& b) {
        w_.u32(static_cast<std::uint32_t>(b.size()));
        w_.bytes(b);
    }
    void text(const QString& t) { blob(t.toUtf8()); }
    void texts(const QStringList& list) {
        w_.u32(static_cast<std::uint32_t>(list.size()));
        for (const QString& t : list) text(t);
    }

private:
    ByteWriter w_;
};

class RecordReader {
public:
    explicit RecordReader(const QByteArray& bytes) : r_(bytes) {}

    [[nodiscard]] std::optional<std::int32_t> i32() { return r_.i32(); }
    [[nodiscard]] bool atEnd() const { return r_.atEnd(); }

    // A missing length gives no blob; otherwise the result of reading that many bytes is passed on
    // as it is.
    [[nodiscard]] std::optional<QByteArray> blob() {
        const auto length = r_.u32();
        if (!length) return std::nullopt;
        return r_.bytes(static_cast<qsizetype>(*length));
    }

    [[nodiscard]] bool text(QString& out) {
        const auto b = blob();
        if (b) out = QString::fromUtf8(*b);
        return b.has_value();
    }

    // Every text takes at least its 4-byte length, which bounds the count
    // before anything is reserved.
    [[nodiscard]] bool texts(QStringList& out) {
        const auto count = r_.u32();
        // With 10 bytes remaining at most 2 texts fit, so a count of 3 fails before anything is
        // reserved.
        if (!count || *count > static_cast<std::uint64_t>(r_.remaining() / 4)) return false;
        out.reserve(static_cast<qsizetype>(*count));
        for (std::uint32_t i = 0; i < *count; ++i)
            if (!text(out.emplace_back())) return false;
        return true;
    }

    [[nodiscard]] bool header(RecoveryHeader& header) {
        QString writtenAt;
        if (!text(writtenAt) || !texts(header.editorFolders) || !text(header.projectPath)) return false;
        header.writtenAt = QDateTime::fromString(writtenAt, Qt::ISODateWithMs);
        // A write time that does not parse as an ISO date with milliseconds fails the header,
        // which callers report as damaged.
        return header.writtenAt.isValid();
    }

private:
    ByteReader r_;
};

// The bytes between the version and the digest, once the name, the version
// and the digest are right.
Outcome<QByteArray> body(const QByteArray& bytes) {
    ByteReader r(bytes);
    const auto magic = r.bytes(kMagicBytes);
    const auto version = r.u32();
    // A missing or wrong start, or a version that cannot be read, goes through notRecovery rather
    // than damaged.
    if (!magic || !hasMagic(*magic) || !version) return notRecovery();
    if (*version != kVersion)
        return Failure{
            QStringLiteral("この版の Tavrel では読めない自動保存ファイルです（版 %1）。").arg(*version)};
    // The digest is the last kDigestBytes bytes and covers everything before it, the leading bytes
    // and version included.
    const qsizetype end = bytes.size() - kDigestBytes;
    const qsizetype start = r.position();
    // A file too short to hold the digest after the version, such as one of kMagicBytes + 4 + 31
    // bytes, is damaged.
    if (end < start) return damaged();
    if (QCryptographicHash::hash(QByteArrayView(bytes).first(end), kDigest) != bytes.sliced(end))
        return damaged();
    return bytes.sliced(start, end - start);
}

// Opens the body and reads its header; `read` reads on from there.
template <typename T, typename Read>
Outcome<T> decodeBody(const QByteArray& bytes, Read read) {
    const auto inside = body(bytes);
    if (!inside.ok()) return Failure{inside.error()};
    RecordReader r(inside.value());
    RecoveryHeader header;
    // Both decodes hash the whole file first, so even a read of the header alone rejects a file
    // damaged anywhere.
    if (!r.header(header)) return damaged();
    return read(r, std::move(header));
}

// The data entry's pages with their image paths put back; the last one is
// the working page.
std::optional<std::vector<Page>> pagesWithPaths(const QByteArray& entry, const QStringList& imagePaths) {
    auto data = decodeDataEntry(entry);
    if (!data.ok()) return std::nullopt;
    std::vector<Page>& pages = data.value().pages;
    // The data entry and the path list must agree on the page count, and at least the working page
    // must be present.
    if (pages.empty() || imagePaths.size() != static_cast<qsizetype>(pages.size())) return std::nullopt;
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i].imagePath = imagePaths[static_cast<qsizetype>(i)];
    return std::move(pages);
}

Outcome<RecoverySnapshot> workAfterHeader(RecordReader& r, RecoveryHeader header) {
    // Page count, current page, stage width and height, as written.
    std::array<std::int32_t, 4> numbers{};
    for (std::int32_t& number : numbers) {
        const auto value = r.i32();
        if (!value) return damaged();
        number = *value;
    }
    const auto postingJson = r.blob();
    const auto entry = r.blob();
    QStringList imagePaths;
    // Bytes left over after the image paths make the file damaged.
    if (!postingJson || !entry || !r.texts(imagePaths) || !r.atEnd()) return damaged();
    const auto posting = readWorkJson(*postingJson, QString());
    auto pages = pagesWithPaths(*entry, imagePaths);
    const auto [pageCount, currentPage, stageWidth, stageHeight] = numbers;
    // pages still holds the working page here, so with three decoded pages a page count of 0 to 2
    // is accepted; the current page and stage size are not checked.
    if (!posting.ok() || !pages || pageCount < 0 || static_cast<std::size_t>(pageCount) >= pages->size())
        return damaged();

    RecoverySnapshot snapshot{{}, std::move(header.editorFolders)};
    Work& work = snapshot.work;
    Page& working = pages->back();
    // The working page is split off the end, and the pages before it become the stored pages.
    work.workingPage = {std::move(working.directions), working.directionCount, std::move(working.imagePath)};
    pages->pop_back();
    work.pages = std::move(*pages);
    work.pageCount = pageCount;
    work.currentPage = currentPage;
    work.stageWidth = stageWidth;
    work.stageHeight = stageHeight;
    work.projectPath = std::move(header.projectPath);
    work.postingInfo = posting.value().postingInfo;
    return snapshot;
}

// The working page travels as one more page after the stored ones.
WorkData pagesOf(Work& work) {
    // Moves the pages and the working page out of work; encodeRecovery calls it on its own
    // snapshot parameter.
    WorkData data;
    data.pages = std::move(work.pages);
    WorkingPage& working = work.workingPage;
    data.pages.push_back(
        Page{std::move(working.directions), working.directionCount, std::move(working.imagePath), {}});
    return data;
}

Outcome<QByteArray> readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Failure{file.errorString() + QStringLiteral("\r\r") + path};
    // A foreign file is known by its first bytes, before all of it is read.
    if (!hasMagic(file.peek(kMagicBytes))) return notRecovery();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Failure{file.errorString() + QStringLiteral("\r\r") + path};
    return bytes;
}

}  // namespace

Outcome<QByteArray> encodeRecovery(RecoverySnapshot snapshot, const QDateTime& writtenAt) {
    Work& work = snapshot.work;
    WorkData pages = pagesOf(work);
    QStringList imagePaths;
    imagePaths.reserve(static_cast<qsizetype>(pages.pages.size()));
    // Image paths are moved out of the pages into a list of their own, so the data entry holds
    // pages without paths and pagesWithPaths puts them back by index.
    for (Page& page : pages.pages) imagePaths << std::exchange(page.imagePath, QString());
    const auto entry = encodeDataEntry(pages, DataEntrySignature::Version2);
    if (!entry.ok()) return Failure{entry.error()};

    QByteArray out(kMagic, kMagicBytes);
    RecordWriter w(out);
    w.u32(kVersion);
    // Written in UTC with milliseconds, the form RecordReader::header parses back.
    w.text(writtenAt.toUTC().toString(Qt::ISODateWithMs));
    w.texts(snapshot.editorFolders);
    w.text(work.projectPath);
    for (const std::int32_t value : {work.pageCount, work.currentPage, work.stageWidth, work.stageHeight})
        w.i32(value);
    // Only the posting info goes into the work JSON; the pages travel in the data entry.
    w.blob(writeWorkJson(WorkData{work.postingInfo, {}}));
    w.blob(entry.value());
    w.texts(imagePaths);
    // Appended last, where body looks for it.
    out += QCryptographicHash::hash(out, kDigest);
    return out;
}

Outcome<RecoveryHeader> decodeRecoveryHeader(const QByteArray& bytes) {
    // Returns the header without reading the rest of the body or checking where it ends.
    return decodeBody<RecoveryHeader>(bytes, [](RecordReader&, RecoveryHeader header) { return header; });
}

Outcome<RecoverySnapshot> decodeRecovery(const QByteArray& bytes) {
    return decodeBody<RecoverySnapshot>(bytes, workAfterHeader);
}

Status writeRecoveryFile(const QString& path, RecoverySnapshot snapshot, const QDateTime& writtenAt) {
    const auto bytes = encodeRecovery(std::move(snapshot), writtenAt);
    if (!bytes.ok()) return Failure{bytes.error()};
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier recovery file as it was.
    QSaveFile file(path);
    // A short write counts as a failure, like a failed open or commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.value()) != bytes.value().size() ||
        !file.commit())
        return Failure{
            QStringLiteral("自動保存ファイルを書けません（%1）。\r\r%2").arg(file.errorString(), path)};
    return succeeded();
}

Outcome<RecoveryHeader> readRecoveryHeader(const QString& path) {
    const auto bytes = readWhole(path);
    if (!bytes.ok()) return Failure{bytes.error()};
    return decodeRecoveryHeader(bytes.value());
}

Outcome<RecoverySnapshot> readRecoveryFile(const QString& path) {
    const auto bytes = readWhole(path);
    if (!bytes.ok()) return Failure{bytes.error()};
    return decodeRecovery(bytes.value());
}

Status removeRecoveryFile(const QString& path) {
    QFile file(path);
    // A file that is already gone counts as removed.
    if (!file.remove() && file.exists())
        return Failure{
            QStringLiteral("自動保存ファイルを削除できません（%1）。\r\r%2").arg(file.errorString(), path)};
    return succeeded();
}
