/*
 * Converts between QString and CP932 bytes through iconv. Converter owns one iconv descriptor, and
 * run pushes input through a 4096-byte buffer. encode treats any stop as failure, while decode
 * replaces the bad byte with U+FFFD and calls run again on the same descriptor. firstUnencodable
 * encodes character by character to find the first one that fails.
 */
#include "core/formats/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace cp932 {
namespace {

// One conversion through glibc's iconv, which knows CP932 exactly and
// reports unmappable characters with EILSEQ instead of substituting.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; returns false at the first bad sequence,
    // leaving `in`/`inLeft` pointing at it.
    bool run(char*& in, size_t& inLeft, QByteArray& out) {
        char buffer[4096];
        while (inLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t rc = iconv(cd_, &in, &inLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<qsizetype>(dst - buffer));
            // E2BIG only means the buffer filled, so the loop drains it and goes on; any other
            // error, including input that ends inside a character, stops the run.
            if (rc == static_cast<size_t>(-1) && errno != E2BIG) return false;
        }
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        // The call with null input returns the converter to its initial state and writes whatever
        // that takes.
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, static_cast<qsizetype>(dst - buffer));
        return true;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::optional<QByteArray> encode(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty()) return QByteArray();
    Converter converter("CP932", "UTF-8");
    if (!converter.valid()) return std::nullopt;
    char* in = utf8.data();
    size_t inLeft = static_cast<size_t>(utf8.size());
    QByteArray out;
    if (!converter.run(in, inLeft, out)) return std::nullopt;
    return out;
}

QString decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return QString();
    Converter converter("UTF-8", "CP932");
    if (!converter.valid()) return QString::fromLatin1(bytes);
    QByteArray copy = bytes;
    char* in = copy.data();
    size_t inLeft = static_cast<size_t>(copy.size());
    QByteArray out;
    while (!converter.run(in, inLeft, out)) {
        out.append("\xEF\xBF\xBD");  // U+FFFD for the byte that did not decode
        // A two-byte character cut off at the end stops run once and gets one U+FFFD; the next run
        // finds nothing left and returns true.
        ++in;
        --inLeft;
    }
    return QString::fromUtf8(out);
}

QString decodeFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    return decode(bytes);
}

QString firstUnencodable(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is tested as one piece; a high surrogate at the very end is tested
        // alone.
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString piece = text.mid(i, width);
        if (!encode(piece)) return piece;
        i += width - 1;
    }
    return QString();
}

}  // namespace cp932
