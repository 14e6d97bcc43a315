/*
 * Runs the pack and dump commands through the command-line process. The tests check that a work
 * JSON survives a pack and dump round trip, that dump --extract unpacks the images and prints
 * their paths, and that pack writes the same bytes as writeProject. Every failure must leave one
 * error line, no output and no file written or changed. The built sample package must hold four
 * drawn pages with regions of several outline sizes.
 */
#include "core/formats/work_json.h"
#include "core/project/project_files.h"
#include "support/cli_process.h"
#include "support/jpeg_files.h"
#include "support/package_bytes.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Two pages: the first with kinds 41 and 42 and one rectangle region, the second with spare text,
// a region carrying its own pointCount, moveTime and stopTime, and a kind 30 entry. The two image
// paths differ in folder and extension.
const char* const kWork = R"({
  "postingInfo": {"title": "表題", "authorName": "作者", "proFlag": 1, "magazine": "Monthly", "genreCode": 99},
  "pages": [
    {"imagePath": "img/one.jpg", "directions": [
      {"kind": 41, "value": 1000}, {"kind": 42, "value": 500},
      {"kind": 0, "value": 0, "points": [[0,0],[200,0],[200,100],[0,100],[0,0]]}]},
    {"imagePath": "two.jpeg", "spareText": "予備", "directions": [
      {"kind": 0, "value": 3, "points": [[5,5],[9,5],[7,9],[5,5]], "pointCount": 4, "moveTime": 250, "stopTime": -1},
      {"kind": 30, "value": 2}]}
  ]})";

// Writes the work JSON and its two images into `dir`; returns the JSON's path.
QString writeWork(const TempDir& dir) {
    // pack needs the images on disk; the stored names _C_001.jpg and _C_002.jpg keep neither the
    // source folder nor the .jpeg extension, as the round-trip test checks.
    QDir().mkpath(dir.file("img"));
    EXPECT_TRUE(QFileInfo::exists(writeJpeg(dir.file("img/one.jpg"), 40, 30, Qt::red)));
    EXPECT_TRUE(QFileInfo::exists(writeJpeg(dir.file("two.jpeg"), 30, 40, Qt::blue)));
    return dir.write("work.json", kWork);
}

// The work without its image paths, for comparing what went in and came out.
WorkData withoutImages(WorkData data) {
    // Image paths change in the package, so equality is checked on everything else.
    for (Page& page : data.pages) page.imagePath.clear();
    return data;
}

// True for a non-blank message holding exactly one newline.
bool oneLine(const QByteArray& err) {
    return !err.trimmed().isEmpty() && err.count('\n') == 1;
}

TEST(CliPackDump, PackThenDumpGivesTheWorkBack) {
    TempDir dir;
    const QString json = writeWork(dir);
    // pack prints nothing on success.
    const CliRun pack = runCli({"pack", json, dir.file("out.dat")});
    ASSERT_EQ(pack.status, 0) << pack.err.toStdString();
    EXPECT_TRUE(pack.out.isEmpty());

    const CliRun dump = runCli({"dump", dir.file("out.dat")});
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    // Read against the root folder, so a bare entry name becomes a path such as /_C_001.jpg.
    const auto back = readWorkJson(dump.out, "/");
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    const auto original = readWorkJson(kWork, dir.path());
    ASSERT_TRUE(original.ok());
    EXPECT_EQ(withoutImages(back.value()), withoutImages(original.value()));
    // Without --extract the image paths are the stored entry names.
    EXPECT_EQ(back.value().pages[0].imagePath, QStringLiteral("/_C_001.jpg"));
    // The raw output holds the bare entry name, before any folder is applied.
    EXPECT_TRUE(dump.out.contains("\"imagePath\": \"_C_002.jpg\""));
}

TEST(CliPackDump, DumpExtractUnpacksTheImagesAndPrintsTheirPaths) {
    TempDir dir;
    ASSERT_EQ(runCli({"pack", writeWork(dir), dir.file("out.dat")}).status, 0);
    const CliRun dump = runCli({"dump", dir.file("out.dat"), "--extract", dir.file("unpacked/here")});
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    const auto back = readWorkJson(dump.out, "/");
    ASSERT_TRUE(back.ok());
    // Extracted images are named by absolute paths inside the folder, and their bytes equal the
    // source JPEGs.
    const QString folder = QFileInfo(dir.file("unpacked/here")).absoluteFilePath();
    EXPECT_EQ(back.value().pages[0].imagePath, folder + "/_C_001.jpg");
    EXPECT_EQ(back.value().pages[1].imagePath, folder + "/_C_002.jpg");
    EXPECT_EQ(readAll(back.value().pages[0].imagePath), readAll(dir.file("img/one.jpg")));
    EXPECT_EQ(readAll(back.value().pages[1].imagePath), readAll(dir.file("two.jpeg")));
    // The package's info entry is unpacked too; only its first four bytes are compared.
    EXPECT_EQ(readAll(folder + "/QXInf.dat").left(4), QByteArray::fromHex("02A5A500"));
}

TEST(CliPackDump, PackWritesWhatSaveWrites) {
    TempDir dir;
    const QString json = writeWork(dir);
    ASSERT_EQ(runCli({"pack", json, dir.file("cli.dat")}).status, 0);

    auto data = readWorkJson(kWork, dir.path());
    ASSERT_TRUE(data.ok());
    Work work;
    work.postingInfo = data.value().postingInfo;
    work.pages = data.value().pages;
    // pageCount is set by hand to the two pages of kWork.
    work.pageCount = 2;
    TempDir temp;
    // writeProject with an empty ProgramFolder and a temporary folder must give exactly the bytes
    // the command-line pack wrote.
    ASSERT_TRUE(writeProject(work, dir.file("save.dat"), ProjectPlaces{ProgramFolder{}, temp.path()}).ok());
    EXPECT_EQ(readAll(dir.file("cli.dat")), readAll(dir.file("save.dat")));
}

TEST(CliPackDump, ErrorsAreOneLineANonZeroStatusAndNoOutput) {
    TempDir dir;
    const QString json = writeWork(dir);
    // A package, the only kind of file pack writes over.
    const QByteArray oldPackage = rawPackage({{"QXInf.dat", "old package"}});
    const QString old = dir.write("old.dat", oldPackage);
    const QString missingImage = dir.write("missing.json", R"({"pages": [{"imagePath": "gone.jpg"}]})");
    const QString badJson = dir.write("bad.json", "{\"pages\": [");
    // A package whose second entry name climbs out of the extract folder with ../.
    const QString hostile =
        dir.write("hostile.dat", rawPackage({{"QXInf.dat", readAll(json)}, {"../escape.jpg", "x"}}));
    QDir().mkpath(dir.file("extract"));
    struct Case {
        const char* what;
        QStringList args;
    };
    // Each case must fail with one error line and no output; the checks after the loop make sure
    // none of them wrote or changed a file.
    const Case cases[] = {
        {"no arguments to pack", {"pack"}},
        {"missing JSON", {"pack", dir.file("none.json"), dir.file("a.dat")}},
        {"broken JSON", {"pack", badJson, dir.file("a.dat")}},
        {"missing image", {"pack", missingImage, old}},
        {"target folder missing", {"pack", json, dir.file("no/such/a.dat")}},
        {"dump of a missing file", {"dump", dir.file("none.dat")}},
        {"dump of a file that is no package", {"dump", json}},
        {"dump of a hostile package", {"dump", hostile, "--extract", dir.file("extract")}},
        {"dump with a stray argument", {"dump", old, "--extrakt", dir.file("extract")}},
        {"unknown command", {"unpack", old}},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_NE(run.status, 0) << c.what;
        EXPECT_TRUE(oneLine(run.err)) << c.what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.what;
    }
    // The missing-image case targeted old.dat: the existing package keeps its bytes, no a.dat
    // appears, the extract folder stays empty and nothing was written beside it as escape.jpg.
    EXPECT_EQ(readAll(old), oldPackage);
    EXPECT_FALSE(QFileInfo::exists(dir.file("a.dat")));
    EXPECT_TRUE(QDir(dir.file("extract")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.file("escape.jpg")));

    // The error points at the page whose image is missing, here the first.
    const CliRun missing = runCli({"pack", missingImage, old});
    EXPECT_TRUE(QString::fromUtf8(missing.err).contains(QStringLiteral("1 ﾍﾟｰｼﾞ")))
        << missing.err.toStdString();
}

TEST(CliPackDump, HelpNamesTheCommandsAndTheJson) {
    const CliRun help = runCli({"--help"});
    EXPECT_EQ(help.status, 0);
    // The help text gives the usage of pack, dump and phases and mentions the pointCount field of
    // the JSON.
    for (const char* word :
         {"pack WORK.json OUT.dat", "dump IN.dat [--extract DIR]", "phases INPUT OUT.prop", "pointCount"})
        EXPECT_TRUE(help.out.contains(word)) << word;
}

TEST(CliSample, TheBuiltSampleHoldsFourDrawnPagesWithRegionsOfEveryShape) {
    // TAVREL_BIN_DIR is a string macro naming the folder that holds samples, icons, moveData and
    // java-data.
    const QString sample = QStringLiteral(TAVREL_BIN_DIR "/samples/sample.dat");
    TempDir dir;
    const CliRun dump = runCli({"dump", sample, "--extract", dir.path()});
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    const auto work = readWorkJson(dump.out, "/");
    ASSERT_TRUE(work.ok()) << work.error().toStdString();
    // Four pages, each a 1600 x 2400 JPEG equal to page1.jpg to page4.jpg beside the package, each
    // with at least three regions and at least one timing entry.
    ASSERT_EQ(work.value().pages.size(), 4u);
    std::set<int> outlineSizes;
    int number = 0;
    for (const Page& page : work.value().pages) {
        // The pages packed are the drawn JPEGs kept beside the package.
        const QString drawn = QStringLiteral(TAVREL_BIN_DIR "/samples/page%1.jpg").arg(++number);
        EXPECT_EQ(readAll(page.imagePath), readAll(drawn)) << drawn.toStdString();
        EXPECT_EQ(QImageReader(page.imagePath).size(), QSize(1600, 2400)) << page.imagePath.toStdString();
        int regions = 0;
        bool timings = false;
        for (const Direction& d : page.directions) {
            // A stop-time or move-time entry anywhere on the page counts.
            timings = timings || d.kind == KindStopTime || d.kind == KindMoveTime;
            if (d.kind != KindRegion) continue;
            ++regions;
            // Outline sizes gathered over all pages must include 5, 33 and at least one other
            // count.
            outlineSizes.insert(d.pointCount);
            ASSERT_TRUE(d.points.has_value());
            EXPECT_EQ(d.points->front(), d.points->back());
            // Every outline point lies inside the page image, edges included.
            for (const Point& p : *d.points) EXPECT_TRUE(p.x >= 0 && p.x <= 1600 && p.y >= 0 && p.y <= 2400);
        }
        EXPECT_GE(regions, 3);
        EXPECT_TRUE(timings);
    }
    EXPECT_TRUE(outlineSizes.count(5));
    EXPECT_TRUE(outlineSizes.count(33));
    EXPECT_TRUE(
        std::any_of(outlineSizes.begin(), outlineSizes.end(), [](int n) { return n != 5 && n != 33; }));
}

}  // namespace
