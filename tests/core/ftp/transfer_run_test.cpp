/*
 * Drives TransferRun end to end against FTP test servers from the support code, then checks the
 * files under the server's home folder, the commands the server recorded, the run's counters and
 * its log lines. A run is built from FtpSettings, a TransferJob and a log callback. start()
 * returns false when there is nothing to do; otherwise step() is called in short slices until it
 * returns true. completed(), failure() and the counters are read after that. Derived fixtures
 * change the server's options (slow reads, a stalled closing reply, no MLSD, CP932 names). TLS and
 * per-case failure tests build their own servers and use runAlone.
 */
#include "core/ftp/transfer_run.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "support/ftp_fixture.h"
#include "support/jpeg_files.h"

namespace {

using Kind = TransferFailure::Kind;

// Expected as the first log line of every run that starts.
const QString kOpening = QStringLiteral("# 転送するファイルの一覧を作成中");

// Runs `run` to its end as the window drives it (at most 30 s).
void finishRun(TransferRun& run) {
    // step(20) returns true once the run has ended. The 30 s limit turns a hung run into a test
    // failure instead of a blocked test.
    const QDeadlineTimer limit(30000);
    while (!run.step(20) && !limit.hasExpired()) {
    }
    EXPECT_TRUE(run.finished());
}

// A small export: real pictures in the viewer's folders, the property file
// and its side file, the page.
void writeExport(const TempDir& dir, const QString& name) {
    // Besides the viewer files, the export holds a hidden file that must never reach the server.
    QDir().mkpath(dir.file(name + "/images/phases"));
    writeJpeg(dir.file(name + "/images/phases/_C_001.jpg"), 640, 480, Qt::red);
    writeJpeg(dir.file(name + "/images/phases/_C_002.jpg"), 320, 240, Qt::blue);
    dir.write(name + "/0611044516.prop", "prop");
    dir.write(name + "/0611044516.phases.json", "{}");
    dir.write(name + "/index.html", "<html></html>");
    dir.write(name + "/lumaplay.js", "play()");
    dir.write(name + "/.hidden", "not for the server");
}

// The server-side tree of the upload equals the local one, hidden files aside.
void expectSameTree(const QString& localFolder, const QString& remoteFolder) {
    // Drops every entry with a path component starting with a dot, so hidden local files are not
    // expected on the server.
    auto expected = fileTree(localFolder);
    std::erase_if(expected, [](const auto& entry) {
        return entry.first.startsWith('.') || entry.first.contains("/.");
    });
    EXPECT_EQ(fileTree(remoteFolder), expected);
}

class TransferRunTest : public FtpServerFixture {
protected:
    explicit TransferRunTest(FtpTestServer::Options options = {}) : FtpServerFixture(std::move(options)) {}

    // testerTarget() supplies the server and account from the fixture; folder is the local folder
    // to send.
    TransferJob job(const QString& folder) const { return {testerTarget(), folder}; }
    // Runs the upload of `job` to its end; the log lines come back.
    QStringList upload(const TransferJob& job) {
        // Each call replaces the previous run. The log is cleared before start() so it holds only
        // this run's lines.
        run = std::make_unique<TransferRun>(settings, job, [this](const QString& line) { log << line; });
        log.clear();
        // When start() refuses, the log comes back as start() left it.
        if (run->start()) finishRun(*run);
        return log;
    }
    QStringList upload(const QString& folder) { return upload(job(folder)); }
    // Starts the upload without driving it.
    void begin(const TransferJob& job) {
        run = std::make_unique<TransferRun>(settings, job, [this](const QString& line) { log << line; });
        log.clear();
        ASSERT_TRUE(run->start());
    }
    // The server's command record spans every run in a test, so tests compare this count before
    // and after a run.
    [[nodiscard]] int uploads() const { return countCommands("STOR") + countCommands("APPE"); }
    // The logins of accounts other than the author's.
    [[nodiscard]] QStringList otherLogins() const {
        // Every USER command the server saw, minus the author's; what is left are the logins to
        // the notification account.
        QStringList users = server.commands().filter(QRegularExpression("^USER "));
        users.removeAll("USER tester");
        return users;
    }

    ScopedTempRoot tempRoot;  // the working copies stay this test's own
    TempDir local;
    std::unique_ptr<TransferRun> run;
    QStringList log;
};

TEST_F(TransferRunTest, AFirstUploadArrivesByteForByteInItsOrderAndLogsEachFile) {
    writeExport(local, "mycomic");
    // 700000 bytes in a repeating pattern. In KB that is 700000 / 1024 = 683.59, which the log
    // shows as 683.6 KB.
    QByteArray big(700000, '\0');
    for (int i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 13 + 5);
    local.write("mycomic/images/big.bin", big);
    const QStringList lines = upload(local.file("mycomic"));

    EXPECT_TRUE(run->completed()) << lines.join('\n').toStdString();
    expectSameTree(local.file("mycomic"), home.file("mycomic"));
    EXPECT_FALSE(QFile::exists(home.file("mycomic/.hidden")));
    EXPECT_EQ(lines.first(), kOpening);
    EXPECT_TRUE(lines.contains("# ファイルの転送を開始します"));
    EXPECT_TRUE(lines.contains("送信: images/big.bin (683.6 KB)")) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last(), "# ファイルの転送を終了しました");
    // Seven files: two pictures, big.bin, lumaplay.js, the property file, its side file and the
    // page. The hidden file is not counted.
    EXPECT_EQ(run->filesSent(), 7) << lines.join('\n').toStdString();
    EXPECT_EQ(run->filesSkipped(), 0);
    qint64 total = 0;
    for (const auto& [path, bytes] : fileTree(home.file("mycomic"))) total += bytes.size();
    // Nothing was skipped, so both counters equal the bytes that now sit on the server.
    EXPECT_EQ(run->bytesTotal(), total);
    EXPECT_EQ(run->bytesDone(), total);

    // Each file arrives under its temporary name and is renamed into place:
    // pictures and other files, then the property files, then the page.
    QStringList renamed;
    for (const QString& c : server.commands())
        if (c.startsWith("RNTO ")) renamed << c.section('/', -1);
    EXPECT_EQ(renamed.size(), 7);
    // The first four renames are the pictures, big.bin and lumaplay.js in any order; only the last
    // three are fixed.
    EXPECT_EQ(renamed.mid(4), (QStringList{"0611044516.phases.json", "0611044516.prop", "index.html"}));
    EXPECT_EQ(countCommands("STOR"), 7);
    EXPECT_EQ(countCommands("MFMT"), 3) << "the property files and the page take the local times";
    EXPECT_EQ(server.commands().last(), "QUIT");
    // Every STOR names a dot-prefixed .part file, never the final name.
    EXPECT_EQ(server.commands().filter(QRegularExpression("^STOR .*/\\.[^/]+\\.part$")).size(), 7);
    EXPECT_FALSE(run->sendFolder().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(run->sendFolder())) << "the working copy is removed";
}

TEST_F(TransferRunTest, TheSameUploadAgainSendsNothingAndOneChangedPictureOneFile) {
    writeExport(local, "mycomic");
    upload(local.file("mycomic"));
    ASSERT_TRUE(run->completed());
    // The count of uploads after the first run, the baseline for the later runs.
    const int first = uploads();

    const QStringList again = upload(local.file("mycomic"));
    EXPECT_TRUE(run->completed());
    EXPECT_EQ(uploads(), first) << "nothing sent";
    EXPECT_EQ(run->filesSent(), 0);
    // Six files are skipped, because the hidden file is never part of the upload.
    EXPECT_EQ(run->filesSkipped(), 6);
    EXPECT_EQ(run->bytesTotal(), 0);
    EXPECT_TRUE(again.contains("変更のないファイル 6 個は送りません")) << again.join('\n').toStdString();
    // MKD is still at the first run's three: mycomic, images, images/phases.
    EXPECT_EQ(countCommands("MKD"), 3) << "existing folders are reused";

    // 330 pixels wide instead of 320, which changes the file's size, so the size rule alone
    // resends it.
    writeJpeg(local.file("mycomic/images/phases/_C_002.jpg"), 330, 240, Qt::green);
    upload(local.file("mycomic"));
    EXPECT_TRUE(run->completed());
    EXPECT_EQ(uploads(), first + 1);
    EXPECT_EQ(run->filesSent(), 1);
    expectSameTree(local.file("mycomic"), home.file("mycomic"));
}

TEST_F(TransferRunTest, ASameSizeChangeIsSentWhenTheServerTellsExactTimes) {
    local.write("w/0611044516.prop", "version 1");
    upload(local.file("w"));
    ASSERT_TRUE(run->completed());
    // The remote copy took the local file's time.
    EXPECT_EQ(QFileInfo(home.file("w/0611044516.prop")).lastModified().toSecsSinceEpoch(),
              QFileInfo(local.file("w/0611044516.prop")).lastModified().toSecsSinceEpoch());

    // "version 2" has the same length as "version 1", so only the times can reveal the change.
    rewriteLater(local.file("w/0611044516.prop"), "version 2");
    upload(local.file("w"));
    EXPECT_EQ(run->filesSent(), 1);
    EXPECT_EQ(readAll(home.file("w/0611044516.prop")), "version 2");
}

TEST_F(TransferRunTest, NamesWithBlanksAndJapaneseUpload) {
    local.write("私の 漫画/第1話 表紙.jpg", "cover");
    local.write("私の 漫画/画像 フォルダ/p 1.jpg", "page");
    upload(local.file("私の 漫画"));
    EXPECT_TRUE(run->completed());
    expectSameTree(local.file("私の 漫画"), home.file("私の 漫画"));
}

TEST_F(TransferRunTest, TheRemoteFolderIsMadeWhenMissingAndTheUploadGoesInside) {
    local.write("w/a.jpg", "a");
    TransferJob j = job(local.file("w"));
    // The remote folder does not exist yet. The run makes it, and the upload lands inside it under
    // the local folder's name.
    j.target.remoteFolder = QStringLiteral("public_html/comics");
    upload(j);
    EXPECT_TRUE(run->completed()) << log.join('\n').toStdString();
    EXPECT_EQ(readAll(home.file("public_html/comics/w/a.jpg")), "a");
    upload(j);
    // The second run finds the file inside the new remote folder and skips it.
    EXPECT_EQ(run->filesSkipped(), 1);
}

TEST_F(TransferRunTest, DeleteRemovedTakesAwayWhatTheExportNoLongerHas) {
    local.write("w/index.html", "page");
    local.write("w/images/a.jpg", "a");
    // The server already holds a file the export lacks, a folder tree the export lacks, a hidden
    // file, a stale part, and a file outside w.
    home.write("w/images/old.jpg", "old");
    home.write("w/gone/deep/b.jpg", "b");
    home.write("w/.htaccess", "rules");
    home.write("w/images/.x.jpg.part", "stale");
    home.write("outside.jpg", "not ours");

    upload(local.file("w"));
    EXPECT_TRUE(QFile::exists(home.file("w/images/old.jpg"))) << "nothing is deleted unless asked";

    TransferJob j = job(local.file("w"));
    j.target.deleteRemoved = true;
    const QStringList lines = upload(j);
    EXPECT_TRUE(run->completed()) << lines.join('\n').toStdString();
    EXPECT_EQ(filesUnder(home.path()),
              (QStringList{"outside.jpg", "w/.htaccess", "w/images/a.jpg", "w/index.html"}));
    EXPECT_FALSE(QFileInfo::exists(home.file("w/gone")));
    EXPECT_TRUE(lines.contains("削除: images/old.jpg"));
    // Removed folders are logged with a trailing slash.
    EXPECT_TRUE(lines.contains("削除: gone/"));
}

TEST_F(TransferRunTest, AStalePartIsReplacedNotContinued) {
    QByteArray bytes(200000, 'x');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
    local.write("w/big.bin", bytes);
    // A part already exists on the server with bytes that do not belong to big.bin. The run must
    // send the file whole with STOR and drop that part.
    home.write("w/.big.bin.part", QByteArray(50000, 'z'));  // of another file
    upload(local.file("w"));
    EXPECT_TRUE(run->completed());
    EXPECT_EQ(readAll(home.file("w/big.bin")), bytes);
    EXPECT_EQ(countCommands("APPE"), 0);
    EXPECT_FALSE(QFileInfo::exists(home.file("w/.big.bin.part")));
}

TEST_F(TransferRunTest, AFileGoneAfterTheStartEndsTheRunWhenItsTurnComes) {
    local.write("w/a.jpg", "a");
    local.write("w/b.jpg", "b");
    begin(job(local.file("w")));
    // b.jpg disappears after start(), so the run only fails when it tries to send it.
    ASSERT_TRUE(QFile::remove(local.file("w/b.jpg")));
    finishRun(*run);
    EXPECT_EQ(run->failure().kind, Kind::LocalFile);
    EXPECT_TRUE(run->failure().message.contains("b.jpg")) << run->failure().message.toStdString();
    EXPECT_EQ(log.last(), "# 中止しました");
    // The working copy is removed after a failure too.
    EXPECT_EQ(workingCopiesLeft(), QStringList{});
    // a.jpg arrived whole, under its temporary name: the next run only renames it.
    EXPECT_EQ(filesUnder(home.path()), QStringList{"w/.a.jpg.part"});
    const int sent = uploads();
    upload(local.file("w"));
    EXPECT_TRUE(run->completed()) << log.join('\n').toStdString();
    EXPECT_EQ(filesUnder(home.path()), QStringList{"w/a.jpg"});
    // a.jpg's complete part only needs renaming, so no STOR or APPE is added.
    EXPECT_EQ(uploads(), sent);
}

TEST_F(TransferRunTest, TheNotificationAccountIsContactedOnlyWhenAskedAndNamed) {
    struct Case {
        bool notify;
        QString account;
        bool sent;
    };
    // Only notify set together with a named account should log in to the notification account.
    const Case cases[] = {{false, QString(), false},
                          {true, QString(), false},
                          {false, kNotifyUser, false},
                          {true, kNotifyUser, true}};
    local.write("0611044516/index.html", "<html>");
    // This text file, named after the account and the folder, is what is expected to arrive in the
    // notification account's home.
    local.write("0611044516/tester_0611044516.txt", "posting info");
    for (const Case& c : cases) {
        // Removed before each case so the exists check below reflects only that case.
        QFile::remove(notifyHome.file("tester_0611044516.txt"));
        const int before = otherLogins().size();
        settings.notifyUser = c.account;
        // The password is set only when an account is named.
        settings.notifyPassword = c.account.isEmpty() ? QString() : kNotifyPassword;
        TransferJob j = job(local.file("0611044516"));
        j.notify = c.notify;
        const QStringList lines = upload(j);
        EXPECT_TRUE(run->completed());
        EXPECT_EQ(otherLogins().size() - before, c.sent ? 1 : 0) << c.notify << c.account.toStdString();
        EXPECT_EQ(QFile::exists(notifyHome.file("tester_0611044516.txt")), c.sent);
        EXPECT_FALSE(lines.join('\n').contains(kNotifyPassword));
    }
    // After the last case, which sends, the copy holds the local file's bytes.
    EXPECT_EQ(readAll(notifyHome.file("tester_0611044516.txt")), "posting info");
}

TEST_F(TransferRunTest, ARemoteFileWhereAFolderGoesStopsBeforeAnythingIsSent) {
    local.write("w/images/a.jpg", "a");
    local.write("w/index.html", "page");
    // A plain file sits where the folder w/images must go.
    home.write("w/images", "a file");
    // Here the file is w itself, inside the chosen remote folder.
    home.write("file-not-folder/w", "a file too");
    upload(local.file("w"));
    EXPECT_EQ(run->failure().kind, Kind::NotAFolder);
    EXPECT_TRUE(run->failure().message.contains("/w/images")) << run->failure().message.toStdString();

    TransferJob j = job(local.file("w"));
    j.target.remoteFolder = "file-not-folder";
    upload(j);
    EXPECT_EQ(run->failure().kind, Kind::NotAFolder) << log.join('\n').toStdString();
    EXPECT_TRUE(run->failure().message.contains("/file-not-folder/w")) << run->failure().message.toStdString();
    // Neither run sent anything, and the blocking file is left as it was.
    EXPECT_EQ(uploads(), 0);
    EXPECT_EQ(readAll(home.file("w/images")), "a file");
    // The conflict is found from MLSD listings; no fallback to LIST happened.
    EXPECT_EQ(countCommands("LIST"), 0) << "MLSD stays in use";
}

class SlowServerTest : public TransferRunTest {
protected:
    // The server reads at a limited rate (256 << 10 is 262144), so a large file is still arriving
    // when the test cancels.
    SlowServerTest() : TransferRunTest(FtpTestServer::Options{.readLimit = 256 << 10}) {}

    // The size of `path` once it has stopped changing (at most 5 s).
    static qint64 settledSize(const QString& path) {
        // Polls every 300 ms until two readings agree, or gives up after 5 s and returns the last
        // size.
        const QDeadlineTimer limit(5000);
        qint64 size = QFileInfo(path).size();
        while (!limit.hasExpired()) {
            QThread::msleep(300);
            const qint64 now = QFileInfo(path).size();
            if (now == size) break;
            size = now;
        }
        return size;
    }
};

TEST_F(SlowServerTest, CancelEndsTheRunAtOnceAndTheNextRunContinuesThePart) {
    // 24 << 20 is 25165824 bytes, filled in a pattern so that a wrong append shows in the final
    // comparison.
    QByteArray big(24 << 20, '\0');
    for (int i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7) ^ (i >> 9));
    local.write("w/big.bin", big);
    local.write("w/index.html", "page");
    begin(job(local.file("w")));
    const QString part = home.file("w/.big.bin.part");
    const QDeadlineTimer limit(20000);
    // Steps until bytes appear in the part on the server or the run ends.
    while (QFileInfo(part).size() == 0 && !run->step(20) && !limit.hasExpired()) {
    }
    ASSERT_FALSE(run->finished()) << log.join('\n').toStdString();
    ASSERT_GT(run->bytesDone(), 0);
    ASSERT_LT(run->bytesDone(), big.size());
    // Saved now because it is checked after the cancel.
    const QString copy = run->sendFolder();
    const int commandsBefore = server.commands().size();
    run->cancel();
    EXPECT_TRUE(run->finished());
    EXPECT_TRUE(run->cancelled());
    EXPECT_EQ(run->failure().kind, Kind::Cancelled);
    EXPECT_EQ(log.last(), "# 中止しました");
    EXPECT_FALSE(QFileInfo::exists(copy));
    // The server may still be writing bytes it had already received.
    const qint64 kept = settledSize(part);
    EXPECT_LT(kept, big.size()) << "the server stopped taking the file in";
    EXPECT_FALSE(QFileInfo::exists(home.file("w/index.html"))) << "the page goes last";
    EXPECT_FALSE(QFileInfo::exists(home.file("w/big.bin")));
    EXPECT_EQ(server.commands().size(), commandsBefore) << "no command after the cancel";

    // The next run, on a server that takes the file at full speed.
    FtpTestServer fast({{"tester", "s3cret", home.path()}});
    ASSERT_TRUE(fast.running());
    TransferJob again = job(local.file("w"));
    again.target.port = fast.port();
    upload(again);
    EXPECT_TRUE(run->completed()) << log.join('\n').toStdString();
    EXPECT_EQ(readAll(home.file("w/big.bin")), big);
    EXPECT_EQ(fast.commands().filter(QRegularExpression("^APPE ")).size(), 1) << "the part was continued";
    // Only the rest of big.bin and the 4 bytes of "page" are counted. With 1000000 bytes kept,
    // that is 25165824 - 1000000 + 4 = 24165828.
    EXPECT_EQ(run->bytesTotal(), big.size() - kept + 4);
}

// The parameter is the job's passive flag.
class TransferRunModeTest : public TransferRunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TransferRunModeTest, UploadsInPassiveAndActiveMode) {
    local.write("w/a/b.jpg", "b");
    local.write("w/c.jpg", "c");
    TransferJob j = job(local.file("w"));
    j.target.passive = GetParam();
    upload(j);
    EXPECT_TRUE(run->completed());
    expectSameTree(local.file("w"), home.file("w"));
    // EPSV or PASV marks passive mode; EPRT or PORT marks active mode.
    const int passive = countCommands("EPSV") + countCommands("PASV");
    const int active = countCommands("EPRT") + countCommands("PORT");
    EXPECT_EQ(passive > 0, GetParam());
    EXPECT_EQ(active > 0, !GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, TransferRunModeTest, ::testing::Values(true, false));

TEST_F(TransferRunTest, NothingToDoWithoutServerUserAndFolder) {
    // A default TransferJob has no server, user or folder, so start() refuses, the run counts as
    // finished, and nothing is logged.
    run =
        std::make_unique<TransferRun>(settings, TransferJob{}, [this](const QString& line) { log << line; });
    EXPECT_FALSE(run->start());
    EXPECT_TRUE(run->finished());
    EXPECT_TRUE(log.isEmpty());
}

// Runs `job` against a server of its own to the end; the log comes back.
struct LoneRun {
    QStringList log;
    std::unique_ptr<TransferRun> run;
};
// Starts the run and, if start() accepts, steps it to the end.
LoneRun runAlone(const FtpSettings& settings, const TransferJob& job) {
    LoneRun r;
    r.run = std::make_unique<TransferRun>(settings, job, [&r](const QString& line) { r.log << line; });
    if (r.run->start()) finishRun(*r.run);
    return r;
}

TEST(TransferRunFailures, EachFailureClassHasItsOwnMessageAndNoPasswordIsLogged) {
    ScopedTempRoot tempRoot;
    TempDir local;
    local.write("w/a.jpg", "a");
    // A loopback port with no listener; 0 means none was found.
    const int refused = unusedLoopbackPort();
    ASSERT_NE(refused, 0);
    struct Case {
        const char* what;
        FtpTestServer::Options options;
        std::function<void(TransferJob&)> change;
        Kind kind;
        QString named;  // what the message names
        int passwordsSent;
    };
    const auto none = [](TransferJob&) {};
    // passwordsSent is 0 for failures before login and 1 for failures after it.
    const Case cases[] = {
        {"unknown host",
         {},
         [](TransferJob& j) { j.target.host = "nohost.invalid"; },
         Kind::HostNotFound,
         "nohost.invalid",
         0},
        {"refused port",
         {},
         [&](TransferJob& j) { j.target.port = refused; },
         Kind::ConnectionRefused,
         QString::number(refused),
         0},
        {"wrong password",
         {},
         [](TransferJob& j) { j.target.password = "wrong-pass"; },
         Kind::LoginRefused,
         "",
         1},
        {"TLS required, not offered",
         {},
         [](TransferJob& j) { j.target.protocol = RemoteProtocol::Ftps; },
         Kind::TlsNotOffered,
         "",
         0},
        {"no permission", {.readOnly = {"tester"}}, none, Kind::PermissionDenied, "/w", 1},
        {"disk full", {.diskFull = true}, none, Kind::DiskFull, "/w/a.jpg", 1},
    };
    for (const Case& c : cases) {
        TempDir home;
        // A fresh home folder and server for each case, so no case sees another's files or
        // commands.
        FtpTestServer server({{"tester", "s3cret", home.path()}}, c.options);
        ASSERT_TRUE(server.running()) << server.failure().toStdString();
        TransferJob job{{}, local.file("w")};
        job.target.host = "127.0.0.1";
        job.target.port = server.port();
        job.target.userName = "tester";
        job.target.password = "s3cret";
        c.change(job);
        const LoneRun r = runAlone(quickFtpSettings(), job);
        const TransferFailure& f = r.run->failure();
        EXPECT_EQ(f.kind, c.kind) << c.what << ":\n" << r.log.join('\n').toStdString();
        EXPECT_TRUE(f.message.contains(c.named)) << c.what << ": " << f.message.toStdString();
        // The failure message also appears in the log, prefixed by "# ".
        EXPECT_TRUE(r.log.contains("# " + f.message)) << c.what;
        EXPECT_EQ(r.log.last(), "# 中止しました") << c.what;
        EXPECT_FALSE(r.run->completed()) << c.what;
        EXPECT_FALSE(r.log.join('\n').contains("s3cret")) << c.what;
        EXPECT_FALSE(r.log.join('\n').contains("wrong-pass")) << c.what;
        // filter("PASS") matches the text anywhere in a command, not only at its start.
        EXPECT_EQ(server.commands().filter("PASS").size(), c.passwordsSent) << c.what;
    }
}

TEST(TransferRunFailures, ASilentServerEndsTheRunWithinTheTimeoutInSlices) {
    ScopedTempRoot tempRoot;
    SilentServer silent;
    ASSERT_TRUE(silent.running());
    TempDir local;
    local.write("w/a.jpg", "a");
    FtpSettings settings = quickFtpSettings();
    // SilentServer never answers, so the 1 s connect timeout decides the outcome.
    settings.connectTimeoutSeconds = 1;
    TransferJob job{{}, local.file("w")};
    job.target.host = "127.0.0.1";
    job.target.port = silent.address().section(':', 1).toInt();
    job.target.userName = "tester";
    QStringList log;
    TransferRun run(settings, job, [&](const QString& line) { log << line; });
    ASSERT_TRUE(run.start());
    const QDeadlineTimer limit(10000);
    int steps = 0;
    while (!run.step(20) && !limit.hasExpired()) ++steps;
    EXPECT_TRUE(run.finished());
    // More than ten returns from step(20) show that the run kept returning control while it
    // waited.
    EXPECT_GT(steps, 10) << "the wait was taken in slices, not in one block";
    EXPECT_EQ(run.failure().kind, Kind::Timeout);
    // The connection-failure line and the message are fourth and third from the end; two more
    // lines follow them.
    EXPECT_EQ(log.mid(log.size() - 4, 2),
              (QStringList{"# 接続に失敗しました", "# " + run.failure().message}));
}

class StallingServerTest : public TransferRunTest {
protected:
    // The server holds back its reply after a transfer for 25 s.
    StallingServerTest() : TransferRunTest(FtpTestServer::Options{.stallTransferEndSeconds = 25}) {}
};

TEST_F(StallingServerTest, AServerStallingBeforeTheClosingReplyEndsTheRunAfterTheIdleTimeout) {
    // A 1 s idle timeout, far below the server's 25 s stall.
    settings.idleTimeoutSeconds = 1;
    local.write("w/a.jpg", "a");
    QElapsedTimer clock;
    clock.start();
    upload(local.file("w"));
    EXPECT_EQ(run->failure().kind, Kind::Timeout) << log.join('\n').toStdString();
    // libcurl alone would wait a minute; the server stalls 25 s.
    EXPECT_LT(clock.elapsed(), 20000);
}

TEST_F(TransferRunTest, AServerThatStopsAnsweringMidRunEndsItWithATimeout) {
    settings.idleTimeoutSeconds = 1;
    // Twenty small files, so the run is still busy after the first three are sent.
    for (int i = 0; i < 20; ++i) local.write(QStringLiteral("w/%1.jpg").arg(i), "x");
    begin(job(local.file("w")));
    const QDeadlineTimer limit(10000);
    // step(1) keeps each slice short so the loop can stop right after the third file.
    while (run->filesSent() < 3 && !run->step(1) && !limit.hasExpired()) {
    }
    ASSERT_FALSE(run->finished());
    // The server stops answering mid-run and is resumed only after the run has ended.
    server.pause();
    finishRun(*run);
    server.resume();
    EXPECT_EQ(run->failure().kind, Kind::Timeout);
    EXPECT_EQ(log.last(), "# 中止しました");
}

class TlsServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The certificate and key are written into keys.
        certificate = makeTestCertificate(keys.path());
        ASSERT_FALSE(certificate.pem.isEmpty());
        FtpTestServer::Options options;
        options.tlsCertificate = certificate.certificateFile;
        options.tlsKey = certificate.keyFile;
        server = std::make_unique<FtpTestServer>(
            std::vector<FtpTestServer::Account>{{"tester", "s3cret", home.path()}}, options);
        ASSERT_TRUE(server->running()) << server->failure().toStdString();
        local.write("w/a.jpg", "secret page");
        job.sendFolder = local.file("w");
        job.target.protocol = RemoteProtocol::Ftps;
        job.target.host = "127.0.0.1";
        job.target.port = server->port();
        job.target.userName = "tester";
        job.target.password = "s3cret";
    }
    // The certificate's SHA-256 fingerprint as openssl prints it.
    QString opensslFingerprint() const {
        QProcess openssl;
        openssl.start("openssl",
                      {"x509", "-noout", "-fingerprint", "-sha256", "-in", certificate.certificateFile});
        openssl.waitForFinished(10000);
        // openssl prints a label, "=" and the colon-separated digest; only the part after "=" is
        // kept.
        return QString::fromLatin1(openssl.readAllStandardOutput()).section('=', 1).trimmed();
    }

    ScopedTempRoot tempRoot;
    TempDir keys;
    TempDir home;
    TempDir local;
    TestCertificate certificate;
    std::unique_ptr<FtpTestServer> server;
    TransferJob job;
};

TEST_F(TlsServerTest, AnUntrustedCertificateIsShownWithoutLoggingInThenTrustedItIsUsed) {
    // No certificate is trusted yet.
    const LoneRun refused = runAlone(quickFtpSettings(), job);
    const TransferFailure& f = refused.run->failure();
    ASSERT_EQ(f.kind, Kind::CertificateUntrusted) << refused.log.join('\n').toStdString();
    EXPECT_EQ(f.certificate.trimmed(), certificate.pem.trimmed());
    EXPECT_EQ(f.fingerprint, opensslFingerprint());
    EXPECT_TRUE(f.message.contains(f.fingerprint));
    // The run stops after the TLS handshake, before the account's login is sent.
    EXPECT_TRUE(server->commands().filter("USER tester").isEmpty()) << "no login of the author's went out";
    EXPECT_FALSE(QFileInfo::exists(home.file("w")));

    // Trusts exactly the PEM the failed run reported.
    job.target.trustedCertificate = f.certificate;
    const LoneRun trusted = runAlone(quickFtpSettings(), job);
    EXPECT_TRUE(trusted.run->completed()) << trusted.log.join('\n').toStdString();
    EXPECT_EQ(readAll(home.file("w/a.jpg")), "secret page");
    EXPECT_GE(server->commands().filter(QRegularExpression("^AUTH (TLS|SSL)$")).size(), 1);
    // The data channel is protected too, not only the control channel.
    EXPECT_GE(server->commands().filter("PROT P").size(), 1) << "the data is encrypted too";

    // Another certificate is not trusted because one was.
    TempDir otherKeys;
    // A second certificate made in another folder is rejected, even though the first one is now
    // trusted.
    job.target.trustedCertificate = makeTestCertificate(otherKeys.path()).pem;
    EXPECT_EQ(runAlone(quickFtpSettings(), job).run->failure().kind, Kind::CertificateUntrusted);
}

class OldServerTest : public TransferRunTest {
protected:
    // The server offers no MLSD, so listings must use LIST.
    OldServerTest() : TransferRunTest(FtpTestServer::Options{.noMachineListing = true}) {}
};

TEST_F(OldServerTest, AServerWithoutMlsdIsListedWithListAndStillSyncs) {
    writeExport(local, "w");
    upload(local.file("w"));
    ASSERT_TRUE(run->completed()) << log.join('\n').toStdString();
    const int first = uploads();
    upload(local.file("w"));
    EXPECT_TRUE(run->completed());
    EXPECT_EQ(uploads(), first);
    EXPECT_EQ(run->filesSkipped(), 6);
    // At least the upload folder, images and images/phases are listed.
    EXPECT_GE(countCommands("LIST"), 3);

    // LIST tells no exact times; the property file's is asked for.
    rewriteLater(local.file("w/0611044516.prop"), "PROP");
    upload(local.file("w"));
    EXPECT_EQ(run->filesSent(), 1);
    EXPECT_EQ(readAll(home.file("w/0611044516.prop")), "PROP");
    // MDTM asks for the times of the property file, its side file and the page.
    EXPECT_GE(countCommands("MDTM"), 3);
}

class Cp932ServerTest : public TransferRunTest {
protected:
    // The server and the run both use CP932 names.
    Cp932ServerTest() : TransferRunTest(FtpTestServer::Options{.encoding = FtpTestServer::Encoding::Cp932}) {
        settings.encoding = FtpNameEncoding::Cp932;
    }
};

TEST_F(Cp932ServerTest, NamesTravelAsCp932AndAreRecognisedWhenListed) {
    local.write("漫画/表紙.jpg", "cover");
    upload(local.file("漫画"));
    ASSERT_TRUE(run->completed()) << log.join('\n').toStdString();
    EXPECT_EQ(readAll(home.file("漫画/表紙.jpg")), "cover");
    upload(local.file("漫画"));
    // The second run matches the listed CP932 name to the local file and skips it.
    EXPECT_EQ(run->filesSkipped(), 1);
}

}  // namespace
