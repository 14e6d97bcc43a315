/*
 * Tests the package container: a count line, one CR LF-ended name per entry, a table of 32-bit
 * little-endian body lengths, then the bodies back to back. writePackage() builds a package from
 * source files. readPackageIndex() parses and validates the header and table into entries with
 * offsets and lengths. extractPackageEntries(), readPackageEntry() and findPackageEntry() then use
 * those entries against the same open device. Most cases feed readPackageIndex() bytes made by
 * rawPackage(), valid or deliberately broken, and expect a refusal instead of a partial index.
 */
#include "core/formats/package_container.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>

#include "support/package_bytes.h"
#include "support/temp_dir.h"

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Wraps the bytes in a read-only QBuffer so each case parses from an in-memory device. The buffer
// lives only for the call, so only the returned entries are used.
Outcome<std::vector<PackageEntry>> index(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readPackageIndex(buffer);
}

QList<RawEntry> validEntries() {
    return {{"QXInf.dat", "data"}, {"_C_001.jpg", "first"}, {"_C_002.jpg", "second!"}};
}

// Numbers below 1000 are zero-padded to three digits. From 1000 up the number is written in full,
// not cut.
TEST(PackageContainer, PageImageNamesHaveAtLeastThreeDigits) {
    EXPECT_EQ(pageImageEntryName(1), QStringLiteral("_C_001.jpg"));
    EXPECT_EQ(pageImageEntryName(42), QStringLiteral("_C_042.jpg"));
    EXPECT_EQ(pageImageEntryName(999), QStringLiteral("_C_999.jpg"));
    EXPECT_EQ(pageImageEntryName(1000), QStringLiteral("_C_1000.jpg"));
}

TEST(PackageContainer, PlainEntryNames) {
    for (const QString& good : {QStringLiteral("QXInf.dat"), QStringLiteral("_C_001.jpg"),
                                QStringLiteral("表.jpg"), QStringLiteral("..."), QStringLiteral("a b.jpg")})
        EXPECT_TRUE(isPlainEntryName(good)) << good.toStdString();
    // 85 copies of this three-byte UTF-8 character pass and 86 are refused below. In UTF-8 that is
    // 255 bytes against 258.
    EXPECT_TRUE(isPlainEntryName(QString(85, QChar(u'ｶ'))));
    // The refused names are: empty, dot names, any separator, a drive prefix, absolute paths, and
    // control characters including DEL and U+0085.
    for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral(".."),
                               QStringLiteral("../x.jpg"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                               QStringLiteral("C:x.jpg"), QStringLiteral("/etc/passwd"),
                               QStringLiteral("a\nb"), QStringLiteral("a\x01"), QString(QChar(0)) + "x",
                               QStringLiteral("a\x7f"), QStringLiteral("a\u0085"), QString(86, QChar(u'ｶ'))})
        EXPECT_FALSE(isPlainEntryName(bad)) << bad.toStdString();
}

TEST(PackageContainer, WritesHeaderTableAndBodies) {
    TempDir dir;
    const QString data = dir.write("QXInf.dat", "DATA");
    const QString a = dir.write("a.jpg", "aaaaa");
    const QString b = dir.write("b.jpeg", QByteArray(300, 'b'));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writePackage(out, {{"QXInf.dat", data}, {"_C_001.jpg", a}, {"_C_002.jpg", b}}).ok());

    // The table holds the body sizes 4, 5 and 300 in entry order, each as four little-endian bytes
    // (300 is 0x012C). The bodies follow the table with no padding.
    const QByteArray expected = hex("20 33 20 0D 0A") + "QXInf.dat\r\n_C_001.jpg\r\n_C_002.jpg\r\n" +
                                hex("04000000 05000000 2C010000") + "DATA" + "aaaaa" + QByteArray(300, 'b');
    EXPECT_EQ(out.data(), expected);
}

TEST(PackageContainer, MissingSourceFailsNamingIt) {
    TempDir dir;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const Status s = writePackage(out, {{"QXInf.dat", dir.file("gone.dat")}});
    ASSERT_FALSE(s.ok());
    // The error must name the missing source path.
    EXPECT_TRUE(s.error().contains(dir.file("gone.dat")));
}

TEST(PackageContainer, ReadsTheIndexItWrote) {
    const auto entries = index(rawPackage(validEntries()));
    ASSERT_TRUE(entries.ok()) << entries.error().toStdString();
    // Bodies start after the header text plus the 12-byte length table, three entries of 4 bytes.
    // "data" (4 bytes) and "first" (5 bytes) then put the next offsets at +4 and +9, and "second!"
    // is 7 bytes long.
    const qint64 bodies = QByteArray(" 3 \r\nQXInf.dat\r\n_C_001.jpg\r\n_C_002.jpg\r\n").size() + 12;
    ASSERT_EQ(entries.value().size(), 3u);
    EXPECT_EQ(entries.value()[0].name, QStringLiteral("QXInf.dat"));
    EXPECT_EQ(entries.value()[0].offset, bodies);
    EXPECT_EQ(entries.value()[1].offset, bodies + 4);
    EXPECT_EQ(entries.value()[2].offset, bodies + 9);
    EXPECT_EQ(entries.value()[2].length, 7);
}

TEST(PackageContainer, CountLineMayCarryBlanksAndLeadingZeros) {
    // The count may be padded with blanks or have leading zeros. A sign is refused in the
    // damaged-index cases.
    for (const QByteArray& line : {QByteArray("3\r\n"), QByteArray("   3   \r\n"), QByteArray(" 003 \r\n")})
        EXPECT_TRUE(index(rawPackage(validEntries(), line)).ok()) << line.toStdString();
}

TEST(PackageContainer, AcceptsUpTo255Entries) {
    QList<RawEntry> entries{{"QXInf.dat", "d"}};
    // One data entry plus pages 1 to 254 makes 255 entries, which is accepted. Adding a 256th is
    // refused.
    for (int i = 1; i < 255; ++i) entries.push_back({pageImageEntryName(i).toLatin1(), "x"});
    EXPECT_TRUE(index(rawPackage(entries)).ok());
    entries.push_back({"_C_255.jpg", "x"});
    EXPECT_FALSE(index(rawPackage(entries)).ok());
}

TEST(PackageContainer, DamagedOrHostileIndexesAreRefused) {
    const QByteArray valid = rawPackage(validEntries());
    // 12 is the length of the last name plus its CR LF, so headerEnd is the first byte of the
    // length table. The truncation cases cut relative to it; headerEnd + 7 stops inside the
    // 12-byte table.
    const qsizetype headerEnd = valid.indexOf("_C_002.jpg\r\n") + 12;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Every case must be refused as a whole. The cases cover bad or oversized counts, lengths that
    // are negative as signed values or run past the end, truncation in each part, names that could
    // leave the extraction folder or hold control bytes, names too long before or after unpacking,
    // and two names that differ only in letter case.
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"count not a number", rawPackage(validEntries(), "abc\r\n")},
        {"count with a sign", rawPackage(validEntries(), " +3 \r\n")},
        {"count zero", rawPackage({}, " 0 \r\n")},
        {"count negative", rawPackage(validEntries(), " -3 \r\n")},
        {"count 256", rawPackage(validEntries(), " 256 \r\n")},
        {"count huge", rawPackage(validEntries(), " 99999999999 \r\n")},
        {"count line without an end", QByteArray(" 3 ")},
        {"count line endless", QByteArray(100000, ' ')},
        {"more entries than names", rawPackage(validEntries(), " 5 \r\n")},
        {"header only", valid.left(headerEnd)},
        {"table cut short", valid.left(headerEnd + 7)},
        {"body cut short", valid.left(valid.size() - 1)},
        {"negative length", valid.left(headerEnd) + hex("FFFFFFFF 00000000 00000000")},
        {"length past the end", valid.left(headerEnd) + hex("FFFFFF7F 00000000 00000000")},
        {"name separator", rawPackage({{"QXInf.dat", "d"}, {"sub/_C_001.jpg", "x"}})},
        {"name backslash", rawPackage({{"QXInf.dat", "d"}, {"..\\_C_001.jpg", "x"}})},
        {"name parent", rawPackage({{"QXInf.dat", "d"}, {"..", "x"}})},
        {"name climbing", rawPackage({{"QXInf.dat", "d"}, {"../../evil.txt", "x"}})},
        {"name absolute", rawPackage({{"QXInf.dat", "d"}, {"/tmp/evil.txt", "x"}})},
        {"name drive", rawPackage({{"QXInf.dat", "d"}, {"C:evil.txt", "x"}})},
        {"name NUL", rawPackage({{"QXInf.dat", "d"}, {QByteArray("a\0b", 3), "x"}})},
        {"name control", rawPackage({{"QXInf.dat", "d"}, {"a\tb", "x"}})},
        {"name empty", rawPackage({{"QXInf.dat", "d"}, {"", "x"}})},
        {"name too long", rawPackage({{"QXInf.dat", "d"}, {QByteArray(300, 'n'), "x"}})},
        // 95 bytes in the package, 265 as the name of the unpacked file.
        {"name too long unpacked",
         rawPackage({{"QXInf.dat", "d"}, {"_C_0" + QByteArray(85, '\xCB') + "01.jpg", "x"}})},
        {"name twice", rawPackage({{"QXInf.dat", "d"}, {"_C_001.jpg", "x"}, {"_c_001.JPG", "y"}})},
    };
    for (const Case& c : cases) EXPECT_FALSE(index(c.bytes).ok()) << c.what;
}

TEST(PackageContainer, ExtractsEntriesWithBytesAndSkipsEmptyOnes) {
    TempDir dir;
    QBuffer in;
    // The page entry with an empty body must not produce a file at all.
    in.setData(rawPackage({{"QXInf.dat", "data"}, {"_C_001.jpg", ""}, {"_C_002.jpg", "second"}}));
    in.open(QIODevice::ReadOnly);
    const auto entries = readPackageIndex(in);
    ASSERT_TRUE(entries.ok());
    ASSERT_TRUE(extractPackageEntries(in, entries.value(), dir.path()).ok());
    EXPECT_EQ(readAll(dir.file("QXInf.dat")), QByteArray("data"));
    EXPECT_FALSE(QFileInfo::exists(dir.file("_C_001.jpg")));
    EXPECT_EQ(readAll(dir.file("_C_002.jpg")), QByteArray("second"));
    // findPackageEntry() matches names without regard to case. readPackageEntry() gets the right
    // bytes even though extraction has already moved the device's position, so it cannot rely on
    // the current position.
    const auto data = readPackageEntry(in, *findPackageEntry(entries.value(), "qxinf.DAT"));
    ASSERT_TRUE(data.ok());
    EXPECT_EQ(data.value(), QByteArray("data"));
}

TEST(PackageContainer, ExtractingReplacesALinkInsteadOfWritingThroughIt) {
    TempDir dir;
    const QString outside = dir.write("outside/target.txt", "untouched");
    QDir().mkpath(dir.file("into"));
    // A symlink sits where an entry will land and points outside the extraction folder. Extraction
    // must put a new file in place of the link and leave the link's target unchanged.
    ASSERT_TRUE(QFile::link(outside, dir.file("into/_C_001.jpg")));
    QBuffer in;
    in.setData(rawPackage({{"_C_001.jpg", "payload"}}));
    in.open(QIODevice::ReadOnly);
    const auto entries = readPackageIndex(in);
    ASSERT_TRUE(entries.ok());
    ASSERT_TRUE(extractPackageEntries(in, entries.value(), dir.file("into")).ok());
    EXPECT_EQ(readAll(outside), QByteArray("untouched"));
    EXPECT_FALSE(QFileInfo(dir.file("into/_C_001.jpg")).isSymLink());
    EXPECT_EQ(readAll(dir.file("into/_C_001.jpg")), QByteArray("payload"));
}

}  // namespace
