/*
 * Tests askToRestore over the files that findLeftRecoveries finds in a recovery folder, with a
 * ScriptedPrompter giving the answers and recording each message. writeLeftOver builds file i from
 * the sample work, titled with its number and dated i hours before kNewest, so file 0 is the
 * newest. The tests check the question's text, what each answer does to the files, that a restored
 * file stays claimed, and how files that cannot be read are handled.
 */
#include "core/session/restore_question.h"
#include "recovery_samples.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using Answer = Prompter::Answer;

const QDateTime kNewest(QDate(2026, 12, 13), QTime(10, 20, 30));

QString editorFolder(const TempDir& dir, int i) {
    return dir.file(QStringLiteral("editor-%1").arg(i));
}

// A left-over file of a dead editor in `dir`: file i was written i hours
// before the newest and holds a work titled "作品<i>".
QString writeLeftOver(const TempDir& dir, int i) {
    Work work = sampleRecoveryWork(editorFolder(dir, i));
    work.postingInfo.title = QStringLiteral("作品%1").arg(i);
    // The recovery folder must exist before the file can be written.
    QDir().mkpath(dir.file("recovery"));
    const QString path = dir.file(QStringLiteral("recovery/%1.tvr").arg(i));
    // File i is dated i hours before kNewest, so a higher number means an older file.
    EXPECT_TRUE(writeRecoveryFile(path, {work, {editorFolder(dir, i)}}, kNewest.addSecs(-3600 * i)).ok());
    return path;
}

std::optional<RestoredSession> ask(ScriptedPrompter& prompter, const TempDir& dir) {
    return askToRestore(prompter, findLeftRecoveries(dir.file("recovery")));
}

class RestoreQuestionTest : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPrompter prompter;
};

TEST_F(RestoreQuestionTest, AsksWithTheTimeItWasWrittenAndTheWorksFile) {
    writeLeftOver(dir, 0);
    prompter.answers = {Answer::Yes};
    const auto restored = ask(prompter, dir);
    ASSERT_EQ(prompter.messages.size(), 1u);
    const auto& shown = prompter.messages[0];
    EXPECT_EQ(shown.text,
              QStringLiteral("前回終了しなかった作業があります（2026/12/13 10:20:30 に自動保存）。"
                             "復元しますか？\r\r/home/作者/漫画/第１話.dat"));
    EXPECT_EQ(shown.buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(shown.icon, Prompter::Icon::Question);
    ASSERT_TRUE(restored);
    Work expected = sampleRecoveryWork(editorFolder(dir, 0));
    expected.postingInfo.title = QStringLiteral("作品0");
    // Restoring gives back the whole sample work, carrying file 0's title.
    EXPECT_EQ(fieldsOf(restored->snapshot.work), fieldsOf(expected));
    EXPECT_EQ(restored->snapshot.editorFolders, QStringList{editorFolder(dir, 0)});
}

TEST(RestoreQuestion, EachAnswerRestoresDiscardsOrKeeps) {
    // Files are asked about newest first. In the two-file cases, No to file 0 leads to a question
    // about file 1, while Yes to file 0 stops there and leaves file 1 alone. An empty answer list
    // gives no answer, as when the box is closed.
    const struct {
        const char* what;
        int files;
        std::deque<Answer> answers;
        int restored;  // -1: none
        std::vector<int> kept;
        std::size_t questions;
    } cases[] = {
        {"yes restores and keeps the file for the writer", 1, {Answer::Yes}, 0, {0}, 1},
        {"no removes the file", 1, {Answer::No}, -1, {}, 1},
        {"a closed box leaves the file for next time", 1, {}, -1, {0}, 1},
        {"no, then yes restores the older one", 2, {Answer::No, Answer::Yes}, 1, {1}, 2},
        {"yes to the newest asks no more", 2, {Answer::Yes}, 0, {0, 1}, 1},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case, so files from one case cannot take part in another.
        const TempDir dir;
        ScriptedPrompter prompter;
        QStringList files;
        for (int i = 0; i < c.files; ++i) files << writeLeftOver(dir, i);
        prompter.answers = c.answers;

        const auto restored = ask(prompter, dir);
        EXPECT_EQ(prompter.messages.size(), c.questions) << c.what;
        EXPECT_EQ(restored ? restored->snapshot.work.postingInfo.title : QString(),
                  c.restored < 0 ? QString() : QStringLiteral("作品%1").arg(c.restored))
            << c.what;
        if (restored) {
            // The claim handed back holds the very file that was restored.
            EXPECT_EQ(restored->claim.path(), files[c.restored]) << c.what;
        }
        QStringList kept;
        for (const int i : c.kept) kept << files[i];
        QStringList present;
        for (const QString& file : files)
            if (QFileInfo::exists(file)) present << file;
        EXPECT_EQ(present, kept) << c.what;
    }
}

// While the restored session's claim lives, no other editor offers its file.
TEST_F(RestoreQuestionTest, TheRestoredFileStaysClaimed) {
    writeLeftOver(dir, 0);
    prompter.answers = {Answer::Yes};
    auto restored = ask(prompter, dir);
    ASSERT_TRUE(restored);
    // While the claim lives, the file is not offered again; dropping the claim makes the file
    // findable once more.
    EXPECT_TRUE(findLeftRecoveries(dir.file("recovery")).empty());
    restored.reset();
    EXPECT_EQ(findLeftRecoveries(dir.file("recovery")).size(), 1u);
}

TEST_F(RestoreQuestionTest, AFileThatCannotBeReadIsRemovedOnlyWhenTheAuthorAgrees) {
    // One cut short, one whose header reads but whose work does not.
    const QString broken = writeLeftOver(dir, 1);
    // Cutting the last 10 bytes breaks the digest, so not even file 1's header can be read.
    dir.write("recovery/1.tvr", readAll(broken).chopped(10));
    Work inconsistent = sampleRecoveryWork(editorFolder(dir, 2));
    // A page count of nine over four stored pages gives a header that reads and a work that is
    // refused.
    inconsistent.pageCount = 9;
    const QString unreadable = dir.file("recovery/inconsistent.tvr");
    ASSERT_TRUE(writeRecoveryFile(unreadable, {inconsistent, {}}, kNewest).ok());

    for (const Answer answer : {Answer::No, Answer::Yes}) {
        // A new prompter for each round; after the No round both files remain for the Yes round to
        // remove.
        prompter = ScriptedPrompter();
        // The readable header is asked about first; its work then fails.
        prompter.answers = {Answer::Yes, answer, answer};
        EXPECT_FALSE(ask(prompter, dir));
        ASSERT_EQ(prompter.messages.size(), 3u);
        for (const std::size_t i : {1u, 2u}) {
            EXPECT_EQ(prompter.messages[i].icon, Prompter::Icon::Exclamation);
            EXPECT_TRUE(prompter.messages[i].text.contains(QStringLiteral("自動保存ファイルが壊れています")));
        }
        // The file with a readable header is reported first, right after its failed restore, and
        // then the file that was cut short.
        EXPECT_TRUE(prompter.messages[1].text.contains(unreadable));
        EXPECT_TRUE(prompter.messages[2].text.contains(broken));
        const bool kept = answer == Answer::No;
        EXPECT_EQ(QFileInfo::exists(broken), kept);
        EXPECT_EQ(QFileInfo::exists(unreadable), kept);
    }
}

}  // namespace
