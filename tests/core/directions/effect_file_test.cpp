/*
 * Tests the reading of effect definitions from text, single files and whole folders. The first
 * non-comment line is the name and the second is the icon. Each later line is a directive: S or M
 * followed by a number for a stop or move time, or an x,y point. Files are decoded as CP932, or as
 * UTF-8 when they start with a byte order mark, and files over 1 MiB are refused. A folder load
 * sorts the files by name, keeps the good ones and lists the rest as skipped.
 */
#include "core/formats/effect_file.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "core/directions/effect_folder.h"
#include "core/formats/cp932.h"
#include "support/temp_dir.h"

namespace {

// The "*" icon resolves to the special picture, any other icon name is joined to the folder, and a
// missing icon line leaves just the folder (see NameAndIconLines).
const EffectIcons kIcons{"/prog/icons", "/prog/icons/special.bmp"};

Direction timing(std::int16_t kind, int ms) {
    return Direction::timing(kind, ms);
}
// Builds the shape the parser produces for an "x,y" line: a single-point KindEffectPoint direction
// whose pointCount agrees with its points vector.
Direction point(int x, int y) {
    Direction d;
    d.kind = KindEffectPoint;
    d.pointCount = 1;
    d.points = std::vector<Point>{{x, y}};
    return d;
}

// Calls value() without a check, so every text passed here must be encodable in CP932.
QByteArray cp932Bytes(const QString& text) {
    return cp932::encode(text).value();
}

TEST(EffectFile, ExampleFile) {
    // The trailing S200 is not expected in the result because the stop time is already 200 at that
    // point. A timing line that does not change the current value is dropped.
    const QString text = "# shake\r\n揺れ\r\n*\r\nS200\r\nM100\r\n10,0\r\n-20,0\r\n10,0\r\nS200\r\n";
    const EffectFileResult r = parseEffectText(text, kIcons);
    ASSERT_TRUE(r.effect) << r.error.toStdString();
    EXPECT_EQ(r.effect->name, "揺れ");
    EXPECT_EQ(r.effect->icon, "*");
    EXPECT_EQ(r.effect->iconPath, "/prog/icons/special.bmp");
    const std::vector<Direction> expected = {timing(KindStopTime, 200), timing(KindMoveTime, 100),
                                             point(10, 0), point(-20, 0), point(10, 0)};
    EXPECT_EQ(r.effect->directions, expected);
    // directionCount has to equal the size of the directions vector.
    EXPECT_EQ(r.effect->directionCount, 5);
}

TEST(EffectFile, DirectiveLines) {
    struct Case {
        const char* lines;  // the directive lines, after a name and an icon line
        std::vector<Direction> expected;
    };
    // The timing cases trace the drop rule from a starting value of 0. "S0" and the second "M50"
    // change nothing and are dropped. In "S100, S200, S100" each line differs from the value
    // before it, so all three are kept. Halves go to the even integer: 100.5 gives 100, 101.5
    // gives 102 and -2.5 gives -2. In the point cases, 4.5 gives 4 and both ±0.5 give 0. A line
    // with no number, an exponent, an overflowing number, or a comma without exactly two numbers
    // is ignored without failing the file.
    const std::vector<Case> cases = {
        {"S0", {}},
        {"S100\nS100", {timing(KindStopTime, 100)}},
        {"S100\nS200\nS100",
         {timing(KindStopTime, 100), timing(KindStopTime, 200), timing(KindStopTime, 100)}},
        {"M0\nM50\nM50", {timing(KindMoveTime, 50)}},
        {"S100\nM100", {timing(KindStopTime, 100), timing(KindMoveTime, 100)}},
        {"S 300 ", {timing(KindStopTime, 300)}},
        {"S100.5\nS101.5\nM-2.5",
         {timing(KindStopTime, 100), timing(KindStopTime, 102), timing(KindMoveTime, -2)}},
        {"S\nSabc\nM1e3\nM99999999999", {}},
        {"10,abc\nabc,10\n1,2,3\n,5", {}},
        {"10, 20\n  -3 ,+4.5  \n0.5,-0.5", {point(10, 20), point(-3, 4), point(0, 0)}},
        {"Shake,1\nMove,2", {}},  // S and M lines whose rest is no number
        {"  # comment with blanks before it\n\n\t\n5,5", {point(5, 5)}},
    };
    for (const Case& c : cases) {
        // Name and icon end in CRLF while the case lines use LF, so mixed line endings in one file
        // must parse.
        const EffectFileResult r = parseEffectText(QString("name\r\n*\r\n") + c.lines, kIcons);
        ASSERT_TRUE(r.effect) << c.lines << ": " << r.error.toStdString();
        EXPECT_EQ(r.effect->directions, c.expected) << c.lines;
    }
}

TEST(EffectFile, LineWithoutCommaMakesTheFileInvalid) {
    for (const char* line : {"s100", "m100", "100", "abc", "10 20"}) {
        const EffectFileResult r = parseEffectText(QString("name\n*\nS100\n") + line + "\n5,5\n", kIcons);
        EXPECT_FALSE(r.effect) << line;
        EXPECT_TRUE(r.error.contains("line 4")) << r.error.toStdString();
    }
    // The name and the icon line are never directives.
    EXPECT_TRUE(parseEffectText("no comma here\nnor here\n", kIcons).effect);
}

TEST(EffectFile, NameAndIconLines) {
    // Blanks around both the name and the icon are trimmed before the icon is joined to the
    // folder.
    const EffectFileResult named = parseEffectText("  Slow push  \n push.png \n", kIcons);
    ASSERT_TRUE(named.effect);
    EXPECT_EQ(named.effect->name, "Slow push");
    EXPECT_EQ(named.effect->icon, "push.png");
    EXPECT_EQ(named.effect->iconPath, "/prog/icons/push.png");
    EXPECT_TRUE(named.effect->directions.empty());

    const EffectFileResult nameOnly = parseEffectText("# only a name\nlonely\n", kIcons);
    ASSERT_TRUE(nameOnly.effect);
    EXPECT_EQ(nameOnly.effect->name, "lonely");
    EXPECT_EQ(nameOnly.effect->iconPath, "/prog/icons") << "the bare icon folder, which holds no picture";
}

TEST(EffectFile, ReadsCp932AndUtf8WithByteOrderMark) {
    TempDir dir;
    const QString text = "ゆれ\r\n*\r\nS200\r\n";
    // The first file has no byte order mark, so its bytes are decoded as CP932. The second is read
    // as UTF-8 because of its EF BB BF prefix.
    const auto sjis = loadEffectFile(dir.write("a", cp932Bytes(text)), kIcons);
    ASSERT_TRUE(sjis.effect);
    EXPECT_EQ(sjis.effect->name, "ゆれ");
    const auto utf8 = loadEffectFile(dir.write("b", "\xEF\xBB\xBF" + text.toUtf8()), kIcons);
    ASSERT_TRUE(utf8.effect);
    EXPECT_EQ(utf8.effect->name, "ゆれ");
    // A file that cannot be opened gives no effect rather than an empty one.
    EXPECT_FALSE(loadEffectFile(dir.file("missing"), kIcons).effect);
}

TEST(EffectFile, FileOver1MiBIsRefusedUnread) {
    TempDir dir;
    // A valid definition padded with blank lines one byte past the limit.
    const QByteArray bytes = "name\r\n*\r\nS100\r\n";
    // The file is 1048577 bytes, one byte over 1 << 20. Its content stays a valid definition
    // because trailing blank lines are ignored, so the refusal can only come from the size.
    const QString path = dir.write("big.txt", bytes + QByteArray((1 << 20) + 1 - bytes.size(), '\n'));
    const EffectFileResult big = loadEffectFile(path, kIcons);
    EXPECT_FALSE(big.effect);
    EXPECT_TRUE(big.error.contains("too large")) << big.error.toStdString();

    // Exactly 1048576 bytes is still accepted.
    const QString atLimit = dir.write("limit.txt", bytes + QByteArray((1 << 20) - bytes.size(), '\n'));
    EXPECT_TRUE(loadEffectFile(atLimit, kIcons).effect);
}

// Files are ordered by plain character code, so "B.txt" comes before "a.txt". The hidden file and
// the file in the subfolder are neither loaded nor reported as skipped. The invalid file and the 2
// MiB file are skipped, in name order.
TEST(EffectFolder, LoadsFilesInNameOrderAndSkipsBadOnes) {
    TempDir dir;
    dir.write("b.txt", "second\n*\nS100\n");
    dir.write("a.txt", "first\n*\n");
    dir.write("B.txt", "upper case sorts first\n*\n");
    dir.write("c.txt", "broken\n*\nnot a directive\n");
    dir.write(".hidden", "hidden\n*\n");
    dir.write("sub/d.txt", "in a subfolder\n*\n");
    dir.write("e.txt", QByteArray(2 * 1024 * 1024, '#'));
    const EffectFolderLoad load = loadEffects(dir.path(), kIcons);
    ASSERT_EQ(load.effects.count(), 3);
    EXPECT_EQ(load.effects.effects[0].name, "upper case sorts first");
    EXPECT_EQ(load.effects.effects[1].name, "first");
    EXPECT_EQ(load.effects.effects[2].name, "second");
    EXPECT_EQ(load.loadedFiles, (std::vector<QString>{"B.txt", "a.txt", "b.txt"}));
    ASSERT_EQ(load.skipped.size(), 2u);
    EXPECT_EQ(load.skipped[0].fileName, "c.txt");
    EXPECT_EQ(load.skipped[1].fileName, "e.txt");
    // find takes a position in the list and returns null for any index outside 0 to count - 1,
    // negative ones included.
    EXPECT_EQ(load.effects.find(2), &load.effects.effects[2]);
    EXPECT_EQ(load.effects.find(3), nullptr);
    EXPECT_EQ(load.effects.find(-1), nullptr);
}

TEST(EffectFolder, MissingOrEmptyFolderGivesNoEffects) {
    TempDir dir;
    EXPECT_EQ(loadEffects(dir.path(), kIcons).effects.count(), 0);
    EXPECT_EQ(loadEffects(dir.file("nope"), kIcons).effects.count(), 0);
}

TEST(EffectFolder, ShippedEffectsAllLoad) {
    // Passes an empty special-icon path, so the shipped files are expected to name real pictures
    // in the icons folder rather than "*".
    const QString folder = QStringLiteral(TAVREL_SOURCE_DATA_DIR "/moveData");
    const EffectFolderLoad load = loadEffects(folder, {QStringLiteral(TAVREL_SOURCE_DATA_DIR "/icons"), {}});
    EXPECT_TRUE(load.skipped.empty());
    EXPECT_GE(load.effects.count(), 6);
    for (const Effect& e : load.effects.effects) {
        EXPECT_FALSE(e.name.isEmpty());
        EXPECT_GT(e.directionCount, 0) << e.name.toStdString();
        EXPECT_TRUE(QFileInfo(e.iconPath).isFile()) << e.iconPath.toStdString();
    }
}

}  // namespace
