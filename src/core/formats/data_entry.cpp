/*
 * Turns WorkData into the stored entry and back. Encoder writes the posting information, a page
 * count, and for each page its direction array, direction count, image path and spare bytes.
 * Decoder reads the same layout with every read bounded by ByteReader, returning false at the
 * first short or malformed field. Texts are CP932 with a 16-bit length prefix, and arrays carry a
 * dimension count, an element count and a lower bound. decodeDataEntry picks the layout from a
 * leading signature and falls back to the unsigned layout when none matches.
 */
#include "core/formats/data_entry.h"

#include "core/formats/byte_reader.h"
#include "core/formats/cp932.h"

#include <array>

namespace {

// Smallest records, used to refuse counts the remaining bytes cannot hold
// before anything is allocated.
constexpr qsizetype kMinDirectionBytes = 4 + 2 + 4 + 2 + 4 + 2;
// A page with no directions and empty texts takes dimension count 0 (2), the direction count (4)
// and two empty length prefixes (2 + 2), 10 bytes in all.
constexpr qsizetype kMinPageBytes = 2 + 4 + 2 + 2;
constexpr qsizetype kPointBytes = 8;

struct TextField {
    QString PostingInfo::*member;
    const char* label;
};

// The posting information's text fields, each with the name the author
// knows it by; `proFlag` and `genreCode` sit between them (see below).
const std::array<TextField, 13>& postingTextFields() {
    // Index 2 must stay magazine: Encoder and Decoder write and read it by hand between the two
    // flag bytes, and loop over the other fields from index 3.
    static const std::array<TextField, 13> fields = {{
        {&PostingInfo::title, "タイトル"},
        {&PostingInfo::loginName, "ログイン名"},
        {&PostingInfo::magazine, "掲載誌"},
        {&PostingInfo::genreOther, "ジャンル（その他）"},
        {&PostingInfo::authorName, "作者名"},
        {&PostingInfo::authorUrl, "作者URL"},
        {&PostingInfo::spare1, "予備1"},
        {&PostingInfo::comment, "コメント"},
        {&PostingInfo::spare2, "予備2"},
        {&PostingInfo::spare3, "予備3"},
        {&PostingInfo::spare4, "予備4"},
        {&PostingInfo::spare5, "予備5"},
        {&PostingInfo::spare6, "予備6"},
    }};
    return fields;
}

class Encoder {
public:
    explicit Encoder(QByteArray& out) : w_(out) {}

    void signature(std::uint32_t value) { w_.u32(value); }
    // Counts are written as 32-bit signed integers, the width Decoder::pages reads.
    void count(std::size_t value) { w_.i32(static_cast<std::int32_t>(value)); }

    Status postingInfo(const PostingInfo& info) {
        const auto& f = postingTextFields();
        // Stored order: title, loginName, proFlag, magazine, genreCode, then the rest.
        for (int i = 0; i < 2; ++i)
            if (Status s = text(info.*f[i].member, f[i].label); !s.ok()) return s;
        w_.u8(info.proFlag);
        if (Status s = text(info.magazine, f[2].label); !s.ok()) return s;
        w_.u8(info.genreCode);
        for (std::size_t i = 3; i < f.size(); ++i)
            if (Status s = text(info.*f[i].member, f[i].label); !s.ok()) return s;
        return succeeded();
    }

    Status page(const Page& page, int number) {
        arrayHeader(page.directions.size());
        for (const Direction& d : page.directions) direction(d);
        // The stored direction count is written on its own and need not match the array's size.
        w_.i32(page.directionCount);
        // For page 3 the labels read "3 ﾍﾟｰｼﾞの" followed by the field's name.
        const QString where = QStringLiteral("%1 ﾍﾟｰｼﾞの").arg(number);
        if (Status s = text(page.imagePath, where + QStringLiteral("画像ファイル名")); !s.ok()) return s;
        return bytes(page.spareText, where + QStringLiteral("予備欄"));
    }

private:
    // The header is dimension count 1, the element count and lower bound 0, the only form
    // arrayBody accepts back.
    void arrayHeader(std::size_t count) {
        w_.i16(1);
        w_.i32(static_cast<std::int32_t>(count));
        w_.i32(0);
    }

    void direction(const Direction& d) {
        w_.i32(d.pointCount);
        // Absent points are stored as dimension count 0 alone and read back as absent; a present
        // but empty list is stored with count 0 and stays present.
        if (d.points) {
            arrayHeader(d.points->size());
            for (const Point& p : *d.points) {
                w_.i32(p.x);
                w_.i32(p.y);
            }
        } else {
            w_.i16(0);
        }
        w_.i32(d.value);
        w_.i16(d.kind);
        w_.i32(d.moveTime);
        w_.i16(d.stopTime);
    }

    Status text(const QString& value, const QString& label) {
        const auto encoded = cp932::encode(value);
        if (!encoded)
            return Failure{QStringLiteral("%1に保存できない文字「%2」があります。")
                               .arg(label, cp932::firstUnencodable(value))};
        return bytes(*encoded, label);
    }

    Status bytes(const QByteArray& value, const QString& label) {
        // The limit is checked before the 16-bit length prefix is written, so nothing is written
        // for a refused text.
        if (value.size() > kMaxStoredTextBytes)
            return Failure{QStringLiteral("%1が長すぎて保存できません（%2 バイト、上限 %3 バイト）。")
                               .arg(label)
                               .arg(value.size())
                               .arg(kMaxStoredTextBytes)};
        w_.u16(static_cast<std::uint16_t>(value.size()));
        w_.bytes(value);
        return succeeded();
    }

    ByteWriter w_;
};

class Decoder {
public:
    explicit Decoder(const QByteArray& bytes) : r_(bytes) {}

    std::optional<std::uint32_t> signature() { return r_.u32(); }
    [[nodiscard]] bool atEnd() const { return r_.atEnd(); }

    bool postingInfo(PostingInfo& info) {
        const auto& f = postingTextFields();
        for (int i = 0; i < 2; ++i)
            if (!text(info.*f[i].member)) return false;
        // The flag values go into info only after the genre byte has been read.
        const auto pro = r_.u8();
        if (!pro || !text(info.magazine)) return false;
        const auto genre = r_.u8();
        if (!genre) return false;
        info.proFlag = *pro;
        info.genreCode = *genre;
        for (std::size_t i = 3; i < f.size(); ++i)
            if (!text(info.*f[i].member)) return false;
        return true;
    }

    bool pages(std::vector<Page>& pages) {
        const auto count = r_.i32();
        // A count the remaining bytes cannot hold at 10 bytes a page is refused before reserving:
        // with 100 bytes left, 10 pages pass and 11 fail.
        if (!count || *count < 0 || *count > r_.remaining() / kMinPageBytes) return false;
        pages.reserve(static_cast<std::size_t>(*count));
        for (std::int32_t i = 0; i < *count; ++i) {
            Page p;
            if (!page(p)) return false;
            pages.push_back(std::move(p));
        }
        return true;
    }

private:
    bool page(Page& page) {
        // Each direction needs at least 18 bytes, which bounds the count before reserving.
        const auto count = arrayHeader(kMinDirectionBytes);
        if (!count) return false;
        page.directions.reserve(static_cast<std::size_t>(*count));
        for (std::int32_t i = 0; i < *count; ++i) {
            Direction d;
            if (!direction(d)) return false;
            page.directions.push_back(std::move(d));
        }
        const auto directionCount = r_.i32();
        const auto path = bytes();
        const auto spare = bytes();
        // The page is filled only when all three reads have succeeded.
        if (!directionCount || !path || !spare) return false;
        page.directionCount = *directionCount;
        page.imagePath = cp932::decode(*path);
        page.spareText = *spare;
        return true;
    }

    bool direction(Direction& d) {
        const auto pointCount = r_.i32();
        if (!pointCount) return false;
        d.pointCount = *pointCount;
        if (!points(d.points)) return false;
        const auto value = r_.i32();
        const auto kind = r_.i16();
        const auto moveTime = r_.i32();
        const auto stopTime = r_.i16();
        if (!value || !kind || !moveTime || !stopTime) return false;
        d.value = *value;
        d.kind = *kind;
        d.moveTime = *moveTime;
        d.stopTime = *stopTime;
        return true;
    }

    // A point block: dimension count 0 alone leaves the array absent.
    bool points(std::optional<std::vector<Point>>& points) {
        const auto dims = r_.i16();
        if (!dims) return false;
        // Dimension count 0 returns true without touching `points`, so a fresh Direction keeps it
        // absent.
        if (*dims == 0) return true;
        const auto count = arrayBody(*dims, kPointBytes);
        if (!count) return false;
        std::vector<Point> list;
        list.reserve(static_cast<std::size_t>(*count));
        for (std::int32_t i = 0; i < *count; ++i) {
            const auto x = r_.i32();
            const auto y = r_.i32();
            if (!x || !y) return false;
            list.push_back({*x, *y});
        }
        points = std::move(list);
        return true;
    }

    // An array header whose elements are at least `elementBytes` long. A
    // never-dimensioned array (dimension count 0) reads as empty.
    std::optional<std::int32_t> arrayHeader(qsizetype elementBytes) {
        const auto dims = r_.i16();
        if (!dims) return std::nullopt;
        if (*dims == 0) return 0;
        return arrayBody(*dims, elementBytes);
    }

    // Only one-dimensional arrays counted from 0 are stored; the element
    // count must fit in what remains.
    std::optional<std::int32_t> arrayBody(std::int16_t dims, qsizetype elementBytes) {
        const auto count = r_.i32();
        const auto lower = r_.i32();
        if (dims != 1 || !count || !lower || *lower != 0) return std::nullopt;
        // With 20 bytes left, at most 2 points of 8 bytes fit, so a count of 3 is refused.
        if (*count < 0 || *count > r_.remaining() / elementBytes) return std::nullopt;
        return count;
    }

    bool text(QString& out) {
        const auto b = bytes();
        if (!b) return false;
        out = cp932::decode(*b);
        return true;
    }

    std::optional<QByteArray> bytes() {
        const auto length = r_.u16();
        if (!length) return std::nullopt;
        // The length prefix is unsigned, so a text is at most 65535 bytes, and ByteReader::bytes
        // refuses a length that runs past the end.
        return r_.bytes(*length);
    }

    ByteReader r_;
};

// The exit backup's form has no signature to recognise it by, so it is
// taken only when its records use up the entry to the last byte.
Outcome<WorkData> decodeUnsigned(const QByteArray& bytes) {
    Decoder decoder(bytes);
    WorkData data;
    if (!decoder.postingInfo(data.postingInfo) || !decoder.pages(data.pages) || !decoder.atEnd())
        return Failure{
            QStringLiteral("作品データの形式が違います（識別子がなく、署名なしの形式にも合いません）。")};
    return data;
}

}  // namespace

Outcome<QByteArray> encodeDataEntry(const WorkData& data, DataEntrySignature signature) {
    QByteArray out;
    Encoder encoder(out);
    // Only Version2 writes a signature; any other value writes posting information and pages with
    // none, the unsigned form that decodeUnsigned reads.
    if (signature == DataEntrySignature::Version2) encoder.signature(kDataEntrySignatureV2);
    if (Status s = encoder.postingInfo(data.postingInfo); !s.ok()) return Failure{s.error()};
    // Page numbers in the failure messages count from 1.
    encoder.count(data.pages.size());
    for (std::size_t i = 0; i < data.pages.size(); ++i)
        if (Status s = encoder.page(data.pages[i], static_cast<int>(i) + 1); !s.ok())
            return Failure{s.error()};
    return out;
}

Outcome<WorkData> decodeDataEntry(const QByteArray& bytes) {
    Decoder decoder(bytes);
    WorkData data;
    // An entry shorter than four bytes gives no signature, which matches neither value and goes to
    // decodeUnsigned.
    const auto signature = decoder.signature();
    if (signature != kDataEntrySignatureV1 && signature != kDataEntrySignatureV2)
        return decodeUnsigned(bytes);
    // Version1 has no posting information: pages follow the signature, and postingInfo stays at
    // its default. Signed entries may end in extra bytes, unlike the unsigned form.
    if (signature == kDataEntrySignatureV2 && !decoder.postingInfo(data.postingInfo))
        return Failure{QStringLiteral("作品データの投稿情報が壊れています。")};
    if (!decoder.pages(data.pages))
        return Failure{QStringLiteral("作品データのページの記録が壊れています。")};
    return data;
}
