/*
 * Checks encodeDataEntry and decodeDataEntry for a work made of posting information and pages of
 * directions. The signed form starts with a four-byte signature, then the 28-byte posting record,
 * a page count and the pages. Version 1 lacks the posting record, and the unsigned form is the
 * signed one without its signature. Decoding must reject every truncation and any count the
 * remaining bytes cannot hold. The unsigned form is accepted only when it is used up exactly,
 * while the signed form ignores bytes after the last page. Encoding refuses text that is too long
 * or not representable in CP932, and names the field.
 */
#include "core/formats/data_entry.h"

#include <gtest/gtest.h>

namespace {

// Spaces are stripped so the expected bytes can be written in readable groups.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Exactly 28 bytes, which is the amount version1() cuts after the 4-byte signature.
const char* const kEmptyPostingInfo =
    "0000 0000 00 0000 00 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000";

// A closed ring: five points, with the first corner repeated at the end.
Direction rect(int x0, int y0, int x1, int y1) {
    return Direction::region({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// directionCount starts equal to the list size; tests that need the two to differ overwrite it
// afterwards.
Page page(std::vector<Direction> directions, const QString& imagePath) {
    Page p;
    p.directionCount = static_cast<std::int32_t>(directions.size());
    p.directions = std::move(directions);
    p.imagePath = imagePath;
    return p;
}

// A failed encode is reported through EXPECT and returns an empty array, so the caller's
// comparison fails instead of reading a missing value.
QByteArray encoded(const WorkData& data, DataEntrySignature signature = DataEntrySignature::Version2) {
    const auto bytes = encodeDataEntry(data, signature);
    EXPECT_TRUE(bytes.ok()) << bytes.error().toStdString();
    return bytes.ok() ? bytes.value() : QByteArray();
}

// Version 1 has no posting information: the version-2 bytes of a work with an
// empty record, re-signed and without those 28 bytes.
QByteArray version1(const std::vector<Page>& pages) {
    // mid(4 + 28) drops the version-2 signature and the empty posting record, then the version-1
    // signature is put in front.
    return hex("01A5A500") + encoded(WorkData{{}, pages}).mid(4 + 28);
}

TEST(DataEntry, OnePageWorkIsWrittenByteForByte) {
    const WorkData data{{},
                        {page({Direction::timing(KindStopTime, 1000), rect(0, 0, 200, 100)}, "_C_001.jpg")}};
    // Built piece by piece in file order: signature, posting record, page count, one page of two
    // directions, then the image path.
    const QByteArray expected =
        hex("02A5A500") + hex(kEmptyPostingInfo) + hex("01000000") + hex("0100 02000000 00000000") +
        // stop time 1000 ms: pointCount, no point array, value, kind 41, moveTime, stopTime
        hex("00000000 0000 E8030000 2900 00000000 0000") +
        // the rectangle: 5 points in a block of 2 + 8 + 40 bytes
        hex("05000000 0100 05000000 00000000"
            "00000000 00000000 C8000000 00000000 C8000000 64000000 00000000 64000000"
            "00000000 00000000"
            "00000000 0000 00000000 0000") +
        hex("02000000") + hex("0A00") + "_C_001.jpg" + hex("0000");
    EXPECT_EQ(encoded(data).toHex(' '), expected.toHex(' '));
}

TEST(DataEntry, PostingInfoFieldsKeepTheirOrderAndWidths) {
    PostingInfo info;
    info.title = "t";
    info.loginName = "ab";
    info.proFlag = 1;
    info.magazine = "m";
    info.genreCode = 99;
    info.genreOther = "g";
    info.authorName = "n";
    info.authorUrl = "u";
    info.comment = QStringLiteral("表");
    info.spare6 = "z";
    const QByteArray expected =
        hex("02A5A500 0100 74 0200 6162 01 0100 6D 63 0100 67 0100 6E 0100 75 0000"
            "0200 955C 0000 0000 0000 0000 0100 7A 00000000");
    // A work with no pages still writes its posting record and a zero page count.
    EXPECT_EQ(encoded(WorkData{info, {}}).toHex(' '), expected.toHex(' '));
}

TEST(DataEntry, UnsignedFormIsTheSignedOneWithoutItsSignature) {
    PostingInfo info;
    info.title = "x";
    const WorkData data{info, {page({rect(1, 2, 3, 4)}, "_C_001.jpg")}};
    // Signature None must differ from Version2 only by the missing first four bytes.
    EXPECT_EQ(encoded(data, DataEntrySignature::None), encoded(data).mid(4));
}

// The exit backup's form has no signature, so only an entry that its
// records use up to the last byte is taken for one.
TEST(DataEntry, UnsignedFormReadsBackOnlyWhenItDecodesExactly) {
    PostingInfo info;
    info.title = QStringLiteral("退出時");
    info.comment = "c";
    const WorkData data{info,
                        {page({Direction::timing(KindStopTime, 1000), rect(1, 2, 3, 4)}, "_C_001.jpg"),
                         page({}, "_C_002.jpg")}};
    const QByteArray bytes = encoded(data, DataEntrySignature::None);
    const auto back = decodeDataEntry(bytes);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    // A full round trip, including a CP932 title and a page without directions.
    EXPECT_EQ(back.value(), data);
    const auto empty = decodeDataEntry(encoded(WorkData{info, {}}, DataEntrySignature::None));
    ASSERT_TRUE(empty.ok()) << empty.error().toStdString();
    EXPECT_TRUE(empty.value().pages.empty());

    // A single extra byte already refuses the unsigned form, unlike the signed form in
    // BytesAfterTheLastPageAreIgnored.
    EXPECT_FALSE(decodeDataEntry(bytes + "x").ok()) << "a byte after the last page";
    // Every proper prefix, from empty up to one byte short, has to fail.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(decodeDataEntry(bytes.left(n)).ok()) << "cut at " << n;
}

TEST(DataEntry, ReadsBackEverythingItWrote) {
    PostingInfo info;
    info.title = QStringLiteral("ソ表");
    info.proFlag = 1;
    info.genreCode = 255;
    info.spare3 = "s";
    Direction odd = rect(-5, -6, 7, 8);
    // The stored count is kept as written, not recomputed from the points, so a round trip must
    // not fix it.
    odd.pointCount = 3;  // differs from the array's element count
    odd.moveTime = 1234;
    odd.stopTime = -1;
    Direction emptyArray;
    // An empty vector has to stay distinct from std::nullopt after reading.
    emptyArray.points = std::vector<Point>{};  // an empty array, not an absent one
    Page second = page({odd, emptyArray, Direction::timing(KindEffect, 2)}, QStringLiteral("_C_002.jpg"));
    second.directionCount = 1;  // fewer in use than stored
    // Raw bytes, not text, so they come back unchanged and are never re-encoded.
    second.spareText = QByteArray("\x81\x40kept", 6);
    const WorkData data{info, {page({Direction::timing(KindMoveTime, 500)}, "_C_001.jpg"), second}};

    const auto back = decodeDataEntry(encoded(data));
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(back.value(), data);
    // A timing direction writes no point array and reads back as absent.
    EXPECT_FALSE(back.value().pages[0].directions[0].points.has_value());
    ASSERT_TRUE(back.value().pages[1].directions[1].points.has_value());
    EXPECT_TRUE(back.value().pages[1].directions[1].points->empty());
}

TEST(DataEntry, Version1ReadsWithAnEmptyPostingInfo) {
    const std::vector<Page> pages{
        page({Direction::timing(KindStopTime, 700), rect(0, 0, 9, 9)}, "C:\\comic\\p1.jpg")};
    // Version 1 bytes decode with a default PostingInfo and the same pages.
    const auto back = decodeDataEntry(version1(pages));
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(back.value().postingInfo, PostingInfo{});
    EXPECT_EQ(back.value().pages, pages);
}

TEST(DataEntry, BytesAfterTheLastPageAreIgnored) {
    const WorkData data{{}, {page({rect(0, 0, 1, 1)}, "_C_001.jpg")}};
    // The signed form stops after the last page, so these extra bytes are left unread.
    const auto back = decodeDataEntry(encoded(data) + "trailing bytes");
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), data);
}

TEST(DataEntry, EveryTruncationFails) {
    PostingInfo info;
    info.title = "title";
    const QByteArray full =
        encoded(WorkData{info,
                         {page({Direction::timing(KindStopTime, 1000), rect(0, 0, 5, 5)}, "_C_001.jpg"),
                          page({}, "_C_002.jpg")}});
    // Two pages with a timing and a region direction give many field boundaries to cut at.
    for (qsizetype n = 0; n < full.size(); ++n)
        EXPECT_FALSE(decodeDataEntry(full.left(n)).ok()) << "cut at " << n;
}

// Each count is larger than the remaining bytes could hold or is negative; the decoder must refuse
// it before reserving room for it.
TEST(DataEntry, CountsTheBytesCannotHoldFailWithoutAllocating) {
    const QByteArray head = hex("02A5A500") + hex(kEmptyPostingInfo);
    const QByteArray pageStart = hex("01000000");  // one page
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"page count 2^31-1", head + hex("FFFFFF7F")},
        {"negative page count", head + hex("FFFFFFFF")},
        {"direction count 2^31-1", head + pageStart + hex("0100 FFFFFF7F 00000000")},
        {"negative direction count", head + pageStart + hex("0100 FFFFFFFF 00000000")},
        {"point count 2^31-1",
         head + pageStart + hex("0100 01000000 00000000") + hex("05000000 0100 FFFFFF7F 00000000")},
        {"two-dimensional array", head + pageStart + hex("0200 01000000 00000000")},
        {"array counted from 1", head + pageStart + hex("0100 01000000 01000000")},
        {"text longer than the rest", hex("02A5A500 FFFF 41")},
        {"unknown signature", hex("03A5A500") + hex(kEmptyPostingInfo) + hex("00000000")},
        {"empty", QByteArray()},
    };
    // The case name is printed on failure, so the one wrongly accepted is easy to find.
    for (const Case& c : cases) EXPECT_FALSE(decodeDataEntry(c.bytes).ok()) << c.what;
}

TEST(DataEntry, NoPagesIsAnEmptyWork) {
    // A page count of zero decodes as a work with no pages, not as an error.
    const auto back = decodeDataEntry(hex("02A5A500") + hex(kEmptyPostingInfo) + hex("00000000"));
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(back.value().pages.empty());
}

// The limit is in CP932 bytes: one character over it is refused, and the error names the field and
// mentions 65536.
TEST(DataEntry, TextOverTheSixteenBitLengthIsRefusedNamingTheField) {
    PostingInfo info;
    info.comment = QString(kMaxStoredTextBytes, QLatin1Char('a'));
    EXPECT_TRUE(encodeDataEntry(WorkData{info, {}}, DataEntrySignature::Version2).ok());
    info.comment += QLatin1Char('a');
    const auto refused = encodeDataEntry(WorkData{info, {}}, DataEntrySignature::Version2);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains(QStringLiteral("コメント"))) << refused.error().toStdString();
    EXPECT_TRUE(refused.error().contains(QStringLiteral("65536"))) << refused.error().toStdString();

    // Two bytes a character in CP932: 32 768 of them are over the limit too.
    info.comment = QString(32768, QChar(u'表'));
    // Each character here takes two bytes, so half as many characters also exceed the limit.
    EXPECT_FALSE(encodeDataEntry(WorkData{info, {}}, DataEntrySignature::Version2).ok());
}

TEST(DataEntry, TextCp932CannotHoldIsRefusedNamingTheCharacter) {
    PostingInfo info;
    info.authorName = QStringLiteral("작가");
    const auto refused = encodeDataEntry(WorkData{info, {}}, DataEntrySignature::Version2);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains(QStringLiteral("作者名"))) << refused.error().toStdString();
    // The error gives the field's name and quotes the first character that cannot be encoded.
    EXPECT_TRUE(refused.error().contains(QStringLiteral("「작」"))) << refused.error().toStdString();
}

}  // namespace
