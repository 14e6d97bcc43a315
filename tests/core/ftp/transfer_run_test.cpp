#include "core/ftp/transfer_run.h"

#include "support/ftp_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

namespace {

const QStringList kOpening{"# 転送するファイルの一覧を作成中", "# ファイルの転送を開始します"};

class TransferRunTest : public FtpServerFixture {
protected:
    // Runs the upload of `folder` to the end, driven as the window drives it.
    QStringList upload(const QString& folder, const QString& password = QStringLiteral("s3cret")) {
        return runJob({server.address(), folder, QStringLiteral("tester"), password});
    }
    QStringList runJob(const TransferJob& job) {
        run = std::make_unique<TransferRun>(settings, job, [this](const QString& line) { log << line; });
        log.clear();
        if (run->start()) finishRun();
        return log;
    }
    void finishRun() {
        const QDeadlineTimer limit(30000);
        while (!run->step(20) && !limit.hasExpired()) {
        }
        EXPECT_TRUE(run->finished());
    }
    void TearDown() override {
        if (run && !run->sendFolder().isEmpty())
            QDir(QFileInfo(run->sendFolder()).path()).removeRecursively();
    }

    TempDir local;
    std::unique_ptr<TransferRun> run;
    QStringList log;
};

// The server-side tree of the upload equals the local one, hidden files aside.
void expectSameTree(const QString& localFolder, const QString& remoteFolder) {
    auto expected = fileTree(localFolder);
    std::erase_if(expected, [](const auto& entry) {
        return entry.first.startsWith('.') || entry.first.contains("/.");
    });
    EXPECT_EQ(fileTree(remoteFolder), expected);
}

TEST_F(TransferRunTest, UploadsANestedFolderByteForByte) {
    QByteArray big(700000, '\0');
    for (int i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 13 + 5);
    local.write("mycomic/index.html", "<html></html>");
    local.write("mycomic/lumaplay.js", "play()");
    local.write("mycomic/images/phases/_C_001.jpg", big);
    local.write("mycomic/images/phases/_C_002.jpg", big.left(1000));
    local.write("mycomic/images/empty.txt", "");
    local.write("mycomic/.hidden", "not for the server");
    const QStringList lines = upload(local.file("mycomic"));

    expectSameTree(local.file("mycomic"), home.file("mycomic"));
    EXPECT_FALSE(QFile::exists(home.file("mycomic/.hidden")));
    EXPECT_TRUE(run->completed());
    EXPECT_EQ(run->progressMaximum(), run->script().size() - 1);
    EXPECT_EQ(run->progressValue(), run->progressMaximum());
    EXPECT_EQ(lines.mid(0, 2), kOpening);
    EXPECT_EQ(lines.count("# ...転送中..."), run->script().size() - 1);
    // No notification file: its failure is logged, the verdict stands.
    EXPECT_EQ(lines.mid(lines.size() - 5),
              (QStringList{"# ファイルの転送に失敗しました", "# Local file not found",
                           lines.at(lines.size() - 3), "# at putFile", "# ファイルの転送を終了しました"}));
    EXPECT_EQ(countCommands("USER"), 2) << "one session for the folder, one for the notification";
}

TEST_F(TransferRunTest, OneFileRunsThreeCommands) {
    local.write("one/a.jpg", "a");
    upload(local.file("one"));
    EXPECT_EQ(run->script().size(), 4);
    EXPECT_EQ(run->progressMaximum(), 3);
    EXPECT_EQ(run->progressValue(), 3);
    EXPECT_EQ(readAll(home.file("one/a.jpg")), "a");
}

TEST_F(TransferRunTest, TheNotificationGoesToTheServiceAccount) {
    local.write("0611044516/index.html", "<html>");
    local.write("0611044516/tester_0611044516.txt", "posting info");
    const QStringList lines = upload(local.file("0611044516"));
    EXPECT_EQ(readAll(notifyHome.file("tester_0611044516.txt")), "posting info");
    EXPECT_FALSE(lines.contains("# ファイルの転送に失敗しました"));
    EXPECT_EQ(lines.last(), "# ファイルの転送を終了しました");
    EXPECT_TRUE(run->completed());
    EXPECT_FALSE(lines.join('\n').contains(FtpSettings().notifyPassword));
}

TEST_F(TransferRunTest, TheCommandLineSkipsAMissingNotification) {
    local.write("w/a.jpg", "a");
    const QStringList lines = runJob({server.address(), local.file("w"), "tester", "s3cret", true});
    EXPECT_FALSE(lines.contains("# ファイルの転送に失敗しました"));
    EXPECT_EQ(countCommands("USER"), 1);
    EXPECT_TRUE(run->completed());
}

TEST_F(TransferRunTest, AFolderThatExistsStopsAtItsMkdir) {
    local.write("mycomic/a.jpg", "a");
    local.write("mycomic/tester_ic/a.txt", "x");
    ASSERT_TRUE(QDir(home.path()).mkdir("mycomic"));
    const QStringList lines = upload(local.file("mycomic"));
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines.mid(2, 2), (QStringList{"# ...転送中...", "# ディレクトリの作成に失敗しました"}));
    EXPECT_TRUE(lines.at(4).startsWith("# 21 : ")) << lines.at(4).toStdString();
    EXPECT_TRUE(lines.at(5).startsWith("# 550 ")) << lines.at(5).toStdString();
    EXPECT_EQ(lines.mid(6), (QStringList{"# at FtpCreateDirectory", "# 中止しました"}));
    EXPECT_FALSE(run->completed());
    EXPECT_EQ(run->progressValue(), 0);
    EXPECT_EQ(countCommands("USER"), 1) << "no notification after a failed run";
}

TEST_F(TransferRunTest, AWrongPasswordEndsAfterTheConnectLinesAndIsNeverLogged) {
    local.write("w/a.jpg", "a");
    const QStringList lines = upload(local.file("w"), QStringLiteral("wrong-pass"));
    EXPECT_EQ(lines, (kOpening + QStringList{"# 接続に失敗しました", "# 中止しました"}));
    EXPECT_FALSE(lines.join('\n').contains("wrong-pass"));
    EXPECT_FALSE(run->completed());
}

TEST_F(TransferRunTest, AFileGoneBeforeItsPutEndsTheRun) {
    local.write("w/a.jpg", "a");
    local.write("w/b.jpg", "b");
    run = std::make_unique<TransferRun>(settings,
                                        TransferJob{server.address(), local.file("w"), "tester", "s3cret"},
                                        [this](const QString& line) { log << line; });
    ASSERT_TRUE(run->start());
    ASSERT_TRUE(QFile::remove(run->sendFolder() + "/b.jpg"));
    finishRun();
    EXPECT_EQ(log.mid(log.size() - 5),
              (QStringList{"# ファイルの転送に失敗しました", "# Local file not found", log.at(log.size() - 3),
                           "# at putFile", "# 中止しました"}));
    EXPECT_EQ(run->progressValue(), 3);
    EXPECT_EQ(readAll(home.file("w/a.jpg")), "a");
}

TEST_F(TransferRunTest, AServerThatStopsAnsweringMidRunEndsItWithTheErrorLines) {
    settings.idleTimeoutSeconds = 1;
    for (int i = 0; i < 20; ++i) local.write(QStringLiteral("w/%1.jpg").arg(i), "x");
    run = std::make_unique<TransferRun>(settings,
                                        TransferJob{server.address(), local.file("w"), "tester", "s3cret"},
                                        [this](const QString& line) { log << line; });
    ASSERT_TRUE(run->start());
    const QDeadlineTimer limit(10000);
    while (run->progressValue() < 3 && !run->step(1) && !limit.hasExpired()) {
    }
    ASSERT_FALSE(run->finished());
    server.pause();
    finishRun();
    server.resume();
    EXPECT_FALSE(run->completed());
    ASSERT_GE(log.size(), 5);
    EXPECT_TRUE(log.at(log.size() - 4).startsWith("# 28 : ")) << log.join('\n').toStdString();
    EXPECT_EQ(log.last(), "# 中止しました");
}

TEST_F(TransferRunTest, NamesWithBlanksAndJapaneseUpload) {
    local.write("私の 漫画/第1話 表紙.jpg", "cover");
    local.write("私の 漫画/画像 フォルダ/p 1.jpg", "page");
    upload(local.file("私の 漫画"));
    EXPECT_TRUE(run->completed());
    expectSameTree(local.file("私の 漫画"), home.file("私の 漫画"));
}

TEST_F(TransferRunTest, NothingToDoWithoutServerUserAndFolder) {
    run =
        std::make_unique<TransferRun>(settings, TransferJob{}, [this](const QString& line) { log << line; });
    EXPECT_FALSE(run->start());
    EXPECT_TRUE(run->finished());
    EXPECT_TRUE(log.isEmpty());
}

class TransferRunModeTest : public TransferRunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TransferRunModeTest, UploadsInPassiveAndActiveMode) {
    settings.passive = GetParam();
    local.write("w/a/b.jpg", "b");
    local.write("w/c.jpg", "c");
    upload(local.file("w"));
    EXPECT_TRUE(run->completed());
    expectSameTree(local.file("w"), home.file("w"));
    const int passive = countCommands("EPSV") + countCommands("PASV");
    const int active = countCommands("EPRT") + countCommands("PORT");
    EXPECT_EQ(passive > 0, GetParam());
    EXPECT_EQ(active > 0, !GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, TransferRunModeTest, ::testing::Values(true, false));

TEST(TransferRunSilentServer, ASilentServerEndsTheRunWithinTheTimeout) {
    SilentServer silent;
    ASSERT_TRUE(silent.running());
    TempDir local;
    local.write("w/a.jpg", "a");
    FtpSettings settings = quickFtpSettings();
    settings.connectTimeoutSeconds = 1;
    QStringList log;
    TransferRun run(settings, {silent.address(), local.file("w"), "tester", "s3cret"},
                    [&](const QString& line) { log << line; });
    ASSERT_TRUE(run.start());
    const QDeadlineTimer limit(10000);
    int steps = 0;
    while (!run.step(20) && !limit.hasExpired()) ++steps;
    EXPECT_TRUE(run.finished());
    EXPECT_GT(steps, 10) << "the wait was taken in slices, not in one block";
    EXPECT_EQ(log, (kOpening + QStringList{"# 接続に失敗しました", "# 中止しました"}));
    QDir(QFileInfo(run.sendFolder()).path()).removeRecursively();
}

}  // namespace
