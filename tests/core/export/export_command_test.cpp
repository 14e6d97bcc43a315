/*
 * Tests exportWork, the dialogue that turns a work into a viewer folder. It asks for a name until
 * a valid one is given or the user cancels, shows a notice, then asks for an output folder until
 * one without that name is picked. It builds the folder while busy and ends with a completion,
 * failure or clamping message. ScriptedPrompter answers from queued inputs, folders and button
 * answers, and records every prompt, message and busy span for the assertions.
 */
#include "core/export/export_command.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "core/export/export_folder.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace {

using Answer = Prompter::Answer;

// The expected texts are compared whole, including their CRLF line breaks.
const QString kNamePrompt = QStringLiteral(
    "このデータに名前をつけてください。\r\n文字 A...Z,a...z,0...9,_,- "
    "の\r\n組み合わせからなる名前にしてください。");
const QString kBadName =
    QStringLiteral("文字 A...Z,a...z,0...9,_,- の\r\n組み合わせからなる名前にしてください");
const QString kCancel = QStringLiteral("変換を中止しますか");
const QString kNotice =
    QStringLiteral("次に出力先を決めます。\r\n出力先に今決めたデータの名前のフォルダが作成されます。");
const QString kPicker = QStringLiteral("データを出力するディレクトリをして下さい。");
const QString kExists = QStringLiteral("すでに同じ名前のファイルあるいはフォルダが存在します。");
const QString kDone = QStringLiteral("変換は終了しました");

// The program folder holds a minimal index.html template with a TITLE marker and a two-blank PROP
// marker. The "out" folder exists so it can be picked as the target.
struct Session {
    TempDir dir;
    ProgramFolder program;
    Work work;
    EffectList effects;
    ScriptedPrompter prompter;

    Session() {
        program = {dir.file("program"), dir.file("user")};
        dir.write("program/java-data/index.html", "<title><!-- #TITLE --></title><!-- #PROP  -->\r\n");
        QDir().mkpath(dir.file("out"));
        work.postingInfo.title = "Title";
    }
    ExportOutcome run() { return exportWork(work, effects, prompter, program); }
};

TEST(ExportCommand, NameAndFolderLeadToTheFinishedFolder) {
    Session s;
    // The name and the folder path are both trimmed before use.
    s.prompter.inputs = {QStringLiteral("  comic_01  ")};
    s.prompter.folders = {"  " + s.dir.file("out") + "  "};
    const ExportOutcome outcome = s.run();
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Done);
    EXPECT_EQ(s.prompter.prompts, (QStringList{kNamePrompt, kPicker}));
    EXPECT_EQ(s.prompter.messageTexts(), (QStringList{kNotice, kDone}));
    EXPECT_EQ(s.prompter.messages.back().title, "データの変換");
    // The rewritten page starts with an added CRLF. The PROP marker becomes the property file
    // name, "comic_01.prop".
    EXPECT_EQ(readAll(s.dir.file("out/comic_01/index.html")), "\r\n<title>Title</title>comic_01.prop\r\n");
    EXPECT_EQ(readAll(s.dir.file("out/comic_01/comic_01.prop")),
              "lp.images.count=0\r\nlp.phases.count=0\r\n");
    // Busy while the folder is built only: the questions come before, the
    // completion message after.
    EXPECT_EQ(s.prompter.busySpans, 1);
    EXPECT_EQ(s.prompter.busyDepth, 0);
    for (const auto& shown : s.prompter.messages) EXPECT_FALSE(shown.whileBusy);
}

TEST(ExportCommand, InvalidAndEmptyNamesAskAgain) {
    Session s;
    s.prompter.inputs = {QStringLiteral("my comic"), QStringLiteral("漫画"),
                         QStringLiteral("a.b"),      std::nullopt,
                         QStringLiteral("   "),      QStringLiteral("A-b")};
    // Three refusals, then a cancelled box and an all-blank answer, each
    // answered No and refused as a name.
    s.prompter.answers = {Answer::Ok, Answer::Ok, Answer::Ok, Answer::No, Answer::Ok, Answer::No, Answer::Ok};
    s.prompter.folders = {s.dir.file("out")};
    EXPECT_EQ(s.run().kind, ExportOutcome::Kind::Done);
    // One name prompt is shown per input, six in all. The notice appears only after a name ("A-b")
    // is accepted.
    EXPECT_EQ(s.prompter.messageTexts(), (QStringList{kBadName, kBadName, kBadName, kCancel, kBadName,
                                                      kCancel, kBadName, kNotice, kDone}));
    EXPECT_EQ(s.prompter.prompts.count(kNamePrompt), 6);
    EXPECT_EQ(s.prompter.messages[0].title, "データの変換");
    // Message 3 is the cancel question, asked with Yes/No buttons.
    EXPECT_EQ(s.prompter.messages[3].buttons, Prompter::Buttons::YesNo);
    EXPECT_TRUE(QFileInfo(s.dir.file("out/A-b/A-b.prop")).isFile());
}

TEST(ExportCommand, CancellingAtTheNameWritesNothing) {
    Session s;
    s.prompter.inputs = {std::nullopt};
    // Answering Yes to the cancel question ends the export before the notice and the folder
    // picker.
    s.prompter.answers = {Answer::Yes};
    EXPECT_EQ(s.run().kind, ExportOutcome::Kind::Cancelled);
    EXPECT_EQ(s.prompter.messageTexts(), QStringList{kCancel});
    EXPECT_TRUE(QDir(s.dir.file("out")).isEmpty());
}

TEST(ExportCommand, FolderPickerRefusesExistingNamesAndCanBeCancelled) {
    Session s;
    s.dir.write("taken1/comic_01", "a file");
    QDir().mkpath(s.dir.file("taken2/comic_01"));
    s.prompter.inputs = {QStringLiteral("comic_01")};
    // An empty folder answer counts as a cancelled picker and raises the cancel question. A file
    // and a folder named "comic_01" are both refused as existing. The final Yes ends the run,
    // leaving both existing entries untouched.
    s.prompter.folders = {QString(), s.dir.file("taken1"), s.dir.file("taken2"), QString()};
    s.prompter.answers = {Answer::Ok, Answer::No, Answer::Ok, Answer::Ok, Answer::Yes};
    EXPECT_EQ(s.run().kind, ExportOutcome::Kind::Cancelled);
    EXPECT_EQ(s.prompter.messageTexts(), (QStringList{kNotice, kCancel, kExists, kExists, kCancel}));
    EXPECT_EQ(s.prompter.prompts.count(kPicker), 4);
    EXPECT_EQ(readAll(s.dir.file("taken1/comic_01")), "a file");
    EXPECT_TRUE(QDir(s.dir.file("taken2/comic_01")).isEmpty());
}

TEST(ExportCommand, FolderAtTheRootGetsNoSecondSeparator) {
    // A trailing separator on the chosen folder is not doubled when the name is appended.
    EXPECT_EQ(exportFolderPath("/", "n"), "/n");
    EXPECT_EQ(exportFolderPath("/a/", "n"), "/a/n");
    EXPECT_EQ(exportFolderPath("/a", "n"), "/a/n");
}

TEST(ExportCommand, FailureIsShownWithTheFileItConcerns) {
    Session s;
    // Removing the template page makes the build fail after the name and folder are chosen.
    QFile::remove(s.dir.file("program/java-data/index.html"));
    s.prompter.inputs = {QStringLiteral("comic_01")};
    s.prompter.folders = {s.dir.file("out")};
    EXPECT_EQ(s.run().kind, ExportOutcome::Kind::Failed);
    ASSERT_EQ(s.prompter.messages.size(), 2u);
    // Message 0 is the notice. Message 1 is the failure, which names the missing template file,
    // uses the critical icon and is shown outside the busy span.
    EXPECT_TRUE(s.prompter.messages[1].text.contains("java-data"));
    EXPECT_TRUE(s.prompter.messages[1].text.contains("index.html"));
    EXPECT_EQ(s.prompter.messages[1].icon, Prompter::Icon::Critical);
    EXPECT_FALSE(s.prompter.messages[1].whileBusy);
    EXPECT_EQ(s.prompter.busyDepth, 0);
    // No half-built output folder is left behind.
    EXPECT_FALSE(QFileInfo::exists(s.dir.file("out/comic_01")));
}

TEST(ExportCommand, ClampedStopTimesAreReported) {
    Session s;
    // The page file is not a real JPEG yet the export succeeds, so the picture's bytes are
    // expected to be copied without being decoded.
    s.dir.write("page.jpg", "not really a jpeg, but a file");
    Page page;
    // 60000 ms does not fit in 32767, the largest signed 16-bit value, so the stop time is
    // clamped. The clamp is reported in a message between the notice and the completion message.
    page.directions = {Direction::timing(KindStopTime, 60000), Direction::region({{0, 0}, {10, 10}})};
    page.directionCount = 2;
    page.imagePath = s.dir.file("page.jpg");
    s.work.pages = {page};
    s.work.pageCount = 1;
    s.prompter.inputs = {QStringLiteral("comic_01")};
    s.prompter.folders = {s.dir.file("out")};
    EXPECT_EQ(s.run().kind, ExportOutcome::Kind::Done);
    ASSERT_EQ(s.prompter.messages.size(), 3u);
    EXPECT_TRUE(s.prompter.messages[1].text.contains("32767")) << s.prompter.messages[1].text.toStdString();
    EXPECT_TRUE(s.prompter.messages[1].text.contains(" 1 "));
    EXPECT_EQ(s.prompter.messages[2].text, kDone);
}

}  // namespace
