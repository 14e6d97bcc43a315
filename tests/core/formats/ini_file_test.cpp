/*
 * Checks CINIFile, which reads settings by section and key from a file that is CP932 or UTF-8 with
 * a byte order mark, comparing names without case. Each getter falls back to its default when the
 * file, section or key is missing. putKey and putSection rewrite the file in CP932, keep comments
 * and other sections, and refuse text CP932 cannot hold. A file over kMaxSettingsFileBytes reads
 * as empty and is never rewritten.
 */
#include "core/formats/ini_file.h"

#include "core/formats/cp932.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// The file name is set before any call, because each getter and put works on the file at
// iniFileName.
CINIFile iniWith(const TempDir& dir, const QByteArray& bytes) {
    CINIFile ini;
    ini.iniFileName = dir.write("Tavrel.ini", bytes);
    return ini;
}

// With no file, every getter returns its default and both name lists come back empty.
TEST(CINIFile, MissingFileGivesEveryDefault) {
    TempDir dir;
    CINIFile ini;
    ini.iniFileName = dir.file("Tavrel.ini");
    EXPECT_EQ(ini.getStringValue("Icons", "ICON_DIR", "icons"), "icons");
    EXPECT_EQ(ini.getStringValue("MoveData", "MOVE_DATA_DIR", "moveData"), "moveData");
    EXPECT_EQ(ini.getStringValue("icons", "ICON_TRASH", ""), "");
    EXPECT_EQ(ini.getStringValue("FTP", "server", ""), "");
    EXPECT_EQ(ini.getStringValue("FTP", "browser", "explorer"), "explorer");
    EXPECT_EQ(ini.getIntegerValue("FTP", "port", 21), 21);
    EXPECT_TRUE(ini.getSectionNames().isEmpty());
    EXPECT_TRUE(ini.getSectionKeyNames("FTP").isEmpty());
}

TEST(CINIFile, ValueRules) {
    TempDir dir;
    // A comment line, a lower-case key, padding around a value, double and single quotes, and one
    // unmatched pair of quote marks.
    const CINIFile ini = iniWith(dir,
                                 "; shipped settings\r\n"
                                 "[Icons]\r\n"
                                 "icon_dir =   icons  \r\n"
                                 "ICON_TRASH=\"trash can.bmp\"\r\n"
                                 "ICON_STOP_TIME='stop.bmp'\r\n"
                                 "ICON_MOVE_TIME=\"half'\r\n"
                                 "[FTP]\r\n"
                                 "server=ftp.example.test\r\n"
                                 "port= 2121 extra\r\n"
                                 "count=-7\r\n"
                                 "word=abc\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Icons", "ICON_DIR", "icons"},       // key written in lower case, blanks around the value
        {"icons", "icon_dir", "icons"},       // section named in another case
        {"ICONS", "ICON_TRASH", "trash can.bmp"},
        {"Icons", "ICON_STOP_TIME", "stop.bmp"},
        {"Icons", "ICON_MOVE_TIME", "\"half'"},  // marks that do not pair stay
        {"FTP", "server", "ftp.example.test"},
        {"FTP", "missing", "fallback"},
        {"Missing", "server", "fallback"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.getStringValue(c.section, c.key, "fallback"), QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    // Only the leading number counts, so " 2121 extra" reads as 2121.
    EXPECT_EQ(ini.getIntegerValue("FTP", "port", 0), 2121);
    EXPECT_EQ(ini.getIntegerValue("ftp", "COUNT", 0), -7);
    // A value that is not a number gives 0, not the default; only a missing key gives the default.
    EXPECT_EQ(ini.getIntegerValue("FTP", "word", 5), 0);
    EXPECT_EQ(ini.getIntegerValue("FTP", "none", 5), 5);
}

TEST(CINIFile, JapaneseValuesReadAsCp932AndUtf8WithMark) {
    TempDir dir;
    const QString title = QStringLiteral("表示ソフト");
    const CINIFile cp = iniWith(dir, "[A]\r\nname=" + *cp932::encode(title) + "\r\n");
    EXPECT_EQ(cp.getStringValue("A", "name", ""), title);
    TempDir other;
    // The byte order mark switches decoding to UTF-8, and bare LF line ends are accepted as well.
    const CINIFile utf = iniWith(other, "\xEF\xBB\xBF[A]\nname=" + title.toUtf8() + "\n");
    EXPECT_EQ(utf.getStringValue("A", "name", ""), title);
}

TEST(CINIFile, SectionAndKeyNamesInFileOrder) {
    TempDir dir;
    const CINIFile ini = iniWith(dir, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n");
    // "[a]" is taken as the same section as "[A]": it adds no name of its own, and its keys join
    // A's in file order.
    EXPECT_EQ(ini.getSectionNames(), QStringList({"A", "B"}));
    EXPECT_EQ(ini.getSectionKeyNames("a"), QStringList({"x", "y", "w"}));
    TempDir empty;
    EXPECT_TRUE(iniWith(empty, "").getSectionNames().isEmpty());
}

TEST(CINIFile, LongValuesAreCutAtTheBufferSize) {
    TempDir dir;
    const CINIFile ini = iniWith(dir, "[A]\r\nlong=" + QByteArray(40000, 'x') + "\r\n");
    // A value is cut to 32766 characters, however long the line is.
    EXPECT_EQ(ini.getStringValue("A", "long", "").size(), 32766);
}

TEST(CINIFile, PutKeyCreatesReplacesAndKeepsTheRest) {
    TempDir dir;
    CINIFile ini;
    ini.iniFileName = dir.file("new.ini");
    ASSERT_TRUE(ini.putKey("FTP", "server", "one"));
    // Names match without case, so this replaces the value while keeping the spellings "FTP" and
    // "server" from the first write.
    ASSERT_TRUE(ini.putKey("ftp", "SERVER", "two"));
    ASSERT_TRUE(ini.putKey("FTP", "browser", "ブラウザ"));
    ASSERT_TRUE(ini.putKey("Icons", "ICON_DIR", "icons"));
    // The file is created on first write, and non-ASCII values are stored as CP932.
    EXPECT_EQ(readAll(ini.iniFileName),
              "[FTP]\r\nserver=two\r\nbrowser=" + *cp932::encode(QStringLiteral("ブラウザ")) +
                  "\r\n[Icons]\r\nICON_DIR=icons\r\n");
}

TEST(CINIFile, PutKeyRefusesTextCp932CannotHoldAndLeavesTheFile) {
    TempDir dir;
    const CINIFile ini = iniWith(dir, "[A]\r\nx=1\r\n");
    // Encoding is checked before writing, so the file keeps its old bytes.
    EXPECT_FALSE(ini.putKey("A", "x", QStringLiteral("😀")));
    EXPECT_EQ(readAll(ini.iniFileName), "[A]\r\nx=1\r\n");
}

TEST(CINIFile, PutSectionReplacesEntriesKeepingComments) {
    TempDir dir;
    const CINIFile ini = iniWith(dir, "[A]\r\n; note\r\nx=1\r\n[B]\r\ny=2\r\n");
    // Entries are given as NUL-separated pairs ending in a double NUL. The section is found
    // without case, its old keys are replaced, and its comment line survives.
    ASSERT_TRUE(ini.putSection("a", QStringLiteral("p=1") + QChar(0) + "q=2" + QChar(0) + QChar(0)));
    EXPECT_EQ(ini.getSectionKeyNames("A"), QStringList({"p", "q"}));
    EXPECT_EQ(ini.getStringValue("B", "y", ""), "2");
    EXPECT_TRUE(readAll(ini.iniFileName).contains("; note"));
    // A section not yet in the file is added.
    ASSERT_TRUE(ini.putSection("C", QStringLiteral("r=3") + QChar(0) + QChar(0)));
    EXPECT_EQ(ini.getStringValue("C", "r", ""), "3");
}

TEST(CINIFile, OversizedFileReadsAsEmptyAndIsNeverRewritten) {
    TempDir dir;
    // A real setting at the start, padded one byte past the limit.
    QByteArray bytes = "[FTP]\r\nserver=kept\r\n;";
    // The padding makes the file exactly one byte over kMaxSettingsFileBytes, with a real setting
    // at its start.
    bytes += QByteArray(kMaxSettingsFileBytes + 1 - bytes.size(), 'x');
    const CINIFile big = iniWith(dir, bytes);
    EXPECT_EQ(big.getStringValue("FTP", "server", "default"), "default");
    EXPECT_EQ(big.getIntegerValue("FTP", "port", 21), 21);
    EXPECT_TRUE(big.getSectionNames().isEmpty());
    EXPECT_TRUE(big.getSectionKeyNames("FTP").isEmpty());
    EXPECT_FALSE(big.putKey("FTP", "server", "new"));
    EXPECT_FALSE(big.putSection("FTP", QStringLiteral("a=1") + QChar(0) + QChar(0)));
    // Both writes are refused and the oversized file is left byte for byte.
    EXPECT_EQ(readAll(big.iniFileName), bytes);

    // One byte less is still a settings file.
    bytes.chop(1);
    // At exactly the limit the same file is read normally.
    const CINIFile atLimit = iniWith(dir, bytes);
    EXPECT_EQ(atLimit.getStringValue("FTP", "server", "default"), "kept");
}

TEST(CINIFile, WriteToMissingFolderFails) {
    TempDir dir;
    CINIFile ini;
    ini.iniFileName = dir.file("no/such/folder/x.ini");
    // putKey does not create missing folders; it reports failure.
    EXPECT_FALSE(ini.putKey("A", "x", "1"));
}

}  // namespace
