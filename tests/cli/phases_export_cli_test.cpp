/*
 * Runs the effects, phases and export commands of the command-line tool and compares their files
 * with what the library writes when called directly: writePhaseFile for phases, and exportWork
 * with a scripted prompter for export. expectSameFolder compares two folder trees file by file,
 * and copyFolder copies a fixture tree into a temporary folder. The inputs come from the built
 * samples folder and the shipped moveData and java-data folders under TAVREL_BIN_DIR, or from
 * small JSON written in place.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/directions/effect_folder.h"
#include "core/export/export_command.h"
#include "core/formats/project_file.h"
#include "core/formats/work_json.h"
#include "core/phases/phase_writer.h"
#include "core/project/folder_settings.h"
#include "core/project/package_files.h"
#include "support/cli_process.h"
#include "support/jpeg_files.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace {

const QString kSample = QStringLiteral(TAVREL_BIN_DIR "/samples/sample.dat");

// One page with kinds 41 and 42 and two 200 x 100 rectangles overlapping by 100 px in x; the
// expected prop lines in WritesTheWorkedExample come from this work.
const char* const kExampleWork = R"({"pages": [{"imagePath": "p1.jpg", "directions": [
    {"kind": 41, "value": 1000}, {"kind": 42, "value": 100},
    {"kind": 0, "value": 0, "points": [[0,0],[200,0],[200,100],[0,100],[0,0]]},
    {"kind": 0, "value": 0, "points": [[100,0],[300,0],[300,100],[100,100],[100,0]]}]}]})";

// The same files with the same bytes in both folders, and at least `atLeast`.
void expectSameFolder(const QString& expected, const QString& actual, qsizetype atLeast = 1) {
    // The relative file lists must be equal, so a file missing or extra on either side fails
    // before the byte compare of each pair.
    const QStringList files = filesUnder(expected);
    EXPECT_GE(files.size(), atLeast) << expected.toStdString();
    EXPECT_EQ(filesUnder(actual), files);
    for (const QString& f : files)
        EXPECT_EQ(readAll(expected + u'/' + f), readAll(actual + u'/' + f)) << f.toStdString();
}

void copyFolder(const QString& from, const TempDir& dir, const QString& to) {
    // Each file keeps its relative path below `to` inside dir; TempDir::write makes the
    // subfolders, as fx/nudge.txt below also relies on.
    for (const QString& f : filesUnder(from)) dir.write(to + u'/' + f, readAll(from + u'/' + f));
}

TEST(CliEffects, ListsTheShippedEffectsWithTheirIcons) {
    const CliRun run = runCli({"effects"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The listing is a JSON array whose index fields run 0, 1, 2 in array order.
    const QJsonArray list = QJsonDocument::fromJson(run.out).array();
    ASSERT_GE(list.size(), 6);
    for (qsizetype i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].toObject()["index"].toInt(), i);
    // The first shipped effect has the shown name and icon; canonical paths make the iconPath
    // compare independent of how the folder is spelled.
    const QJsonObject shake = list[0].toObject();
    EXPECT_EQ(shake["name"].toString(), "揺れ");
    EXPECT_EQ(shake["icon"].toString(), "fx_shake.png");
    EXPECT_EQ(QFileInfo(shake["iconPath"].toString()).canonicalFilePath(),
              QFileInfo(TAVREL_BIN_DIR "/icons/fx_shake.png").canonicalFilePath());
    const QJsonArray directions = shake["directions"].toArray();
    ASSERT_GE(directions.size(), 3);
    // Its first direction is kind 41 with value 60, its third kind 60 with a single point.
    EXPECT_EQ(directions[0].toObject(), (QJsonObject{{"kind", 41}, {"value", 60}}));
    EXPECT_EQ(directions[2].toObject(),
              (QJsonObject{{"kind", 60}, {"value", 0}, {"points", QJsonArray{QJsonArray{12, 0}}}}));
}

TEST(CliEffects, NamesTheFilesItSkips) {
    TempDir dir;
    // a.txt parses and b.txt holds a line the parser refuses; the command still exits 0, lists
    // only the good effect, and names the bad file and its line on standard error.
    dir.write("a.txt", "ok\n*\nS100\n");
    dir.write("b.txt", "bad\n*\nnonsense\n");
    const CliRun run = runCli({"effects", dir.path()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(run.out).array().size(), 1);
    EXPECT_TRUE(run.err.contains("b.txt")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("nonsense")) << run.err.toStdString();
    // A folder that does not exist is an error, not an empty list.
    EXPECT_NE(runCli({"effects", dir.file("missing")}).status, 0);
}

TEST(CliPhases, WritesTheWorkedExample) {
    TempDir dir;
    // The image holds plain text; the phases command still succeeds, since only the image's name
    // appears in the prop.
    dir.write("p1.jpg", "image");
    const QString json = dir.write("work.json", kExampleWork);
    const CliRun run = runCli({"phases", json, dir.file("out.prop")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QByteArray prop = readAll(dir.file("out.prop"));
    // Lines end in CRLF; with the default stage this work gives four phases, the third with time
    // 50 and cord -250,-225.
    EXPECT_TRUE(prop.startsWith("lp.images.count=1\r\nlp.images.0.URL=images/phases/p1.jpg\r\n"));
    EXPECT_TRUE(
        prop.contains("lp.phases.2.poly.cord=50,0,250,0,250,100,50,100,50,0\r\nlp.phases.2.time=50\r\n"
                      "lp.phases.2.cord=-250,-225\r\n"));
    EXPECT_TRUE(prop.endsWith("lp.phases.count=4\r\n"));

    // A 640 x 480 stage gives the first phase the cord -220,-190.
    ASSERT_EQ(runCli({"phases", json, dir.file("small.prop"), "--stage", "640", "480"}).status, 0);
    EXPECT_TRUE(readAll(dir.file("small.prop")).contains("lp.phases.0.cord=-220,-190\r\n"));
    // Too few arguments, a zero stage width and a missing JSON each fail with a message.
    for (const QStringList& bad :
         {QStringList{"phases", json}, QStringList{"phases", json, "x", "--stage", "0", "5"},
          QStringList{"phases", dir.file("none.json"), dir.file("x.prop")}}) {
        const CliRun r = runCli(bad);
        EXPECT_NE(r.status, 0) << bad.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
}

TEST(CliPhases, TakesEffectsFromTheGivenFolder) {
    TempDir dir;
    // One effect file with S300 and a 10,0 line; the region followed by kind 30 with value 0 gives
    // a second phase whose outline is moved 10 px right, 0..200 becoming 10..210, with time 300.
    dir.write("fx/nudge.txt", "nudge\r\n*\r\nS300\r\n10,0\r\n");
    const QString json = dir.write("work.json", R"({"pages": [{"imagePath": "", "directions": [
        {"kind": 0, "value": 0, "points": [[0,0],[200,0],[200,100],[0,100],[0,0]]}, {"kind": 30, "value": 0}]}]})");
    ASSERT_EQ(runCli({"phases", json, dir.file("out.prop"), "--effects", dir.file("fx")}).status, 0);
    EXPECT_TRUE(
        readAll(dir.file("out.prop"))
            .contains("lp.phases.1.poly.cord=10,0,210,0,210,100,10,100,10,0\r\nlp.phases.1.time=300\r\n"));
    // Pointing --effects at a folder that does not exist fails.
    EXPECT_NE(runCli({"phases", json, dir.file("out.prop"), "--effects", dir.file("none")}).status, 0);
}

// A work JSON is read page by page while it is written; the file is the one
// the writer makes from the whole work.
TEST(CliPhases, AWorkJsonReadPageByPageWritesWhatTheWholeWorkWrites) {
    TempDir dir;
    const QString json = QStringLiteral(TAVREL_BIN_DIR "/samples/sample.json");
    const CliRun run = runCli({"phases", json, dir.file("streamed.prop")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    const auto work = readWorkJson(readAll(json), QStringLiteral(TAVREL_BIN_DIR "/samples"));
    ASSERT_TRUE(work.ok()) << work.error().toStdString();
    ASSERT_EQ(work.value().pages.size(), 4u);
    // The effects come from the shipped moveData folder with an empty second argument, where the
    // later export test passes the icon folders.
    const EffectFolderLoad effects = loadEffects(QStringLiteral(TAVREL_BIN_DIR "/moveData"), {});
    ASSERT_TRUE(writePhaseFile(work.value().pages, effects.effects, dir.file("whole.prop")).ok);
    const QByteArray whole = readAll(dir.file("whole.prop"));
    EXPECT_TRUE(whole.startsWith("lp.images.count=4\r\nlp.images.0.URL=images/phases/page1.jpg\r\n"));
    // The file written page by page and the one written from the whole work must be
    // byte-identical.
    EXPECT_EQ(readAll(dir.file("streamed.prop")), whole);
}

TEST(CliPhases, ReadsAPackage) {
    TempDir dir;
    const CliRun run = runCli({"phases", kSample, dir.file("sample.prop")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QByteArray prop = readAll(dir.file("sample.prop"));
    // An opened package's images carry their entry names.
    EXPECT_TRUE(prop.startsWith("lp.images.count=4\r\nlp.images.0.URL=images/phases/_C_001.jpg\r\n"))
        << prop.left(200).toStdString();
    // Phase 0 shows image 0.
    EXPECT_TRUE(prop.contains("lp.phases.0.image=0\r\n"));
}

TEST(CliExport, RefusesBadNamesAndExistingTargets) {
    TempDir dir;
    dir.write("out/taken", "x");
    const QString tpl = fixture("export-template");
    // A space, non-ASCII letters and a dot are each refused, with an error listing the allowed
    // characters, checked by its 0...9.
    for (const QString& name : {QStringLiteral("my comic"), QStringLiteral("漫画"), QStringLiteral("a.b")}) {
        const CliRun r =
            runCli({"export", kSample, "--name", name, "--out", dir.file("out"), "--template", tpl});
        EXPECT_NE(r.status, 0) << name.toStdString();
        EXPECT_TRUE(r.err.contains("0...9")) << r.err.toStdString();
    }
    const CliRun taken =
        runCli({"export", kSample, "--name", "taken", "--out", dir.file("out"), "--template", tpl});
    // A name already present in the output folder is refused, and the file there keeps its
    // content.
    EXPECT_NE(taken.status, 0);
    EXPECT_TRUE(taken.err.contains(QStringLiteral("すでに同じ名前").toUtf8())) << taken.err.toStdString();
    EXPECT_EQ(readAll(dir.file("out/taken")), "x");
    // A template folder that does not exist fails with a message naming index.html, and no n
    // folder is left behind.
    const CliRun noTemplate = runCli(
        {"export", kSample, "--name", "n", "--out", dir.file("out"), "--template", dir.file("nowhere")});
    EXPECT_NE(noTemplate.status, 0);
    EXPECT_TRUE(noTemplate.err.contains("index.html")) << noTemplate.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.file("out/n")));
}

// The command line and the export command build the same folder.
TEST(CliExport, SameFolderAsTheExportCommand) {
    TempDir dir;
    QDir().mkpath(dir.file("cli"));
    ASSERT_EQ(runCli({"export", kSample, "--name", "sample", "--out", dir.file("cli"), "--template",
                      fixture("export-template")})
                  .status,
              0);

    // Builds the Work the command builds from a package: data from readProjectFile, images
    // unpacked into a folder and their entry names turned into paths there.
    auto file = readProjectFile(kSample);
    ASSERT_TRUE(file.ok()) << file.error().toStdString();
    QDir().mkpath(dir.file("unpacked"));
    ASSERT_TRUE(unpackFiles(kSample, dir.file("unpacked")).ok());
    Work work;
    work.postingInfo = file.value().data.postingInfo;
    work.pages = file.value().data.pages;
    work.pageCount = static_cast<std::int32_t>(work.pages.size());
    for (Page& page : work.pages) page.imagePath = dir.file("unpacked/") + page.imagePath;
    // exportWork reads its template from java-data under the program folder, so the fixture is
    // copied there.
    const ProgramFolder program{dir.file("program"), dir.file("user")};
    for (const QString& f : filesUnder(fixture("export-template")))
        dir.write("program/java-data/" + f, readAll(fixture("export-template/") + f));
    // The prompter answers the name question with sample and the folder question with ui, matching
    // --name and --out of the command-line run.
    ScriptedPrompter prompter;
    prompter.inputs = {QStringLiteral("sample")};
    prompter.folders = {dir.file("ui")};
    QDir().mkpath(dir.file("ui"));
    const EffectFolderLoad effects = loadEffects(QStringLiteral(TAVREL_BIN_DIR "/moveData"), {});
    ASSERT_EQ(exportWork(work, effects.effects, prompter, program).kind, ExportOutcome::Kind::Done);

    // cli/sample and ui/sample must hold the same files with the same bytes.
    expectSameFolder(dir.file("cli/sample"), dir.file("ui/sample"));
}

// A work JSON whose pictures share names, one of them unusable as it is,
// with a title beyond ASCII and a shipped effect: the command line and the
// export command (the title, stage and effects the editor uses) still build
// the same folder, byte for byte.
TEST(CliExport, WorkJsonGivesTheSameFolderAsTheExportCommand) {
    TempDir dir;
    // Two pictures share the name p.jpg in different folders, a third has a line break in its
    // name, and the fourth page reuses a/p.jpg.
    for (const char* folder : {"a", "b", "c"}) QDir().mkpath(dir.file(folder));
    writeJpeg(dir.file("a/p.jpg"), 40, 30, Qt::red);
    writeJpeg(dir.file("b/p.jpg"), 40, 30, Qt::green);
    writeJpeg(dir.file("c/line\nbreak.jpg"), 40, 30, Qt::blue);
    const QString json = dir.write("work.json", R"({"postingInfo": {"title": "雪の <日> \u2603"}, "pages": [
        {"imagePath": "a/p.jpg", "directions": [{"kind": 42, "value": 150},
            {"kind": 0, "value": 0, "points": [[0,0],[20,0],[20,10],[0,0]]},
            {"kind": 0, "value": 0, "points": [[10,5],[30,5],[30,15],[10,5]]}, {"kind": 30, "value": 0}]},
        {"imagePath": "b/p.jpg", "directions": [{"kind": 0, "value": 0, "points": [[1,1],[9,9]]}]},
        {"imagePath": "c/line\nbreak.jpg", "directions": [{"kind": 30, "value": 3}]},
        {"imagePath": "a/p.jpg", "directions": []}]})");
    // The shipped template is copied under program, so both runs read the same one.
    copyFolder(QStringLiteral(TAVREL_BIN_DIR "/java-data"), dir, "program/java-data");
    QDir().mkpath(dir.file("cli"));
    const CliRun run = runCli({"export", json, "--name", "same", "--out", dir.file("cli"), "--template",
                               dir.file("program/java-data")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    const auto read = readWorkJson(readAll(json), dir.path());
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    Work work;
    work.postingInfo = read.value().postingInfo;
    work.pages = read.value().pages;
    work.pageCount = static_cast<std::int32_t>(work.pages.size());
    // Effect and icon folders come from the shipped Tavrel.ini, the settings the editor reads.
    CINIFile settings;
    settings.iniFileName = fileInFolder(TAVREL_BIN_DIR, QStringLiteral("Tavrel.ini"));
    const FolderSettings folders = readFolderSettings(settings, TAVREL_BIN_DIR);
    const EffectFolderLoad effects =
        loadEffects(folders.effectFolder, {folders.iconFolder, folders.iconSpecialMovePath});
    ScriptedPrompter prompter;
    prompter.inputs = {QStringLiteral("same")};
    prompter.folders = {dir.file("ui")};
    QDir().mkpath(dir.file("ui"));
    const ProgramFolder program{dir.file("program"), dir.file("user")};
    ASSERT_EQ(exportWork(work, effects.effects, prompter, program).kind, ExportOutcome::Kind::Done);

    expectSameFolder(dir.file("cli/same"), dir.file("ui/same"));
    // The second p.jpg gets the suffix _2 and the name with a line break becomes page_3, after its
    // page number.
    for (const char* name : {"same.phases.json", "same.prop", "index.html", "images/phases/p.jpg",
                             "images/phases/p_2.jpg", "images/phases/page_3.jpg"})
        EXPECT_TRUE(QFileInfo(dir.file("ui/same/") + name).isFile()) << name;
    // The title reaches index.html with non-ASCII characters as decimal character references and
    // the angle brackets escaped.
    EXPECT_TRUE(
        readAll(dir.file("ui/same/index.html")).contains("&#38634;&#12398; &lt;&#26085;&gt; &#9731;"));
}

// A relative --template is taken from the current folder, as every other
// path the command is given: the export gets the template's content, not
// the template nested inside it.
TEST(CliExport, RelativeTemplateIsTakenFromTheCurrentFolder) {
    TempDir dir;
    copyFolder(fixture("export-template"), dir, "relative/dir");
    QDir().mkpath(dir.file("absolute"));
    QDir().mkpath(dir.file("relative/out"));
    // A first run with absolute paths gives the reference folder.
    ASSERT_EQ(runCli({"export", kSample, "--name", "comic", "--out", dir.file("absolute"), "--template",
                      dir.file("relative/dir")})
                  .status,
              0);
    // Restores the current folder when the test ends, even when an ASSERT returns early.
    struct CurrentFolder {
        QString before = QDir::currentPath();
        ~CurrentFolder() { QDir::setCurrent(before); }
    } restore;
    // From here the --out and --template arguments are relative to dir.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const CliRun run =
        runCli({"export", kSample, "--name", "comic", "--out", "relative/out", "--template", "relative/dir"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.file("relative/out/comic/viewer.js")).isFile());
    // A template copied as a folder would show up as comic/relative.
    EXPECT_FALSE(QFileInfo::exists(dir.file("relative/out/comic/relative")));
    // Both runs must give the same tree of at least nine files.
    expectSameFolder(dir.file("absolute/comic"), dir.file("relative/out/comic"), 9);
}

}  // namespace
