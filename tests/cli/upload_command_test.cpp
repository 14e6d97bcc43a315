/*
 * Runs the built tavrel-cli upload command as a child process, mostly against a test FTP server
 * and in one case against a real sshd over SFTP. Each test checks the exit status, standard output
 * and error, the files that reach the server's folder and the commands the server received. Every
 * run starts from a copy of the system environment with the password variable removed or set, and
 * with TMPDIR pointed at a per-test folder so a test can check that nothing is left there. The cli
 * helpers give the child its standard input, then close or null it so a prompt meets end of input
 * instead of hanging, and wait a bounded time before killing it.
 */
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include "support/ftp_fixture.h"
#include "support/sftp_fixture.h"

namespace {

// Outcome of one run; a process that never started gives the defaults, status -1 and empty texts,
// which fails every status check below.
struct CliResult {
    int status = -1;
    QString out;
    QString err;
};

class UploadCommandTest : public FtpServerFixture {
protected:
    // The environment of a run: no password unless given, temporary files
    // in this test's own folder.
    QProcessEnvironment environment(const std::optional<QString>& envPassword,
                                    const QString& libraryDir = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed first so a password in the environment the tests run under never reaches a run
        // meant to read standard input or to have none.
        env.remove("TAVREL_FTP_PASSWORD");
        if (envPassword) env.insert("TAVREL_FTP_PASSWORD", *envPassword);
        // insert replaces any existing value, so only the given folder is on the library path; the
        // libcurl test relies on its folder being searched first.
        if (!libraryDir.isEmpty()) env.insert("LD_LIBRARY_PATH", libraryDir);
        // Points TMPDIR at temp, so any working copy a run makes lands where
        // filesUnder(temp.path()) can see it.
        env.insert("TMPDIR", temp.path());
        return env;
    }
    // Runs tavrel-cli with `args`, `stdinText` on its standard input and the
    // password variable set when `envPassword` is given.
    CliResult cli(const QStringList& args, const QByteArray& stdinText,
                  const std::optional<QString>& envPassword = std::nullopt, const QString& libraryDir = {}) {
        QProcess p;
        p.setProcessEnvironment(environment(envPassword, libraryDir));
        // The upload subcommand is always the first argument, with the test's arguments after it.
        p.start(QStringLiteral(TAVREL_BIN_DIR "/tavrel-cli"), QStringList{"upload"} + args);
        if (!p.waitForStarted(10000)) return {};
        p.write(stdinText);
        // Closing the write channel gives the child end of input after stdinText, so with empty
        // text a password prompt reads nothing rather than waiting until the 60 s limit.
        p.closeWriteChannel();
        // A run that outlasts 60 s is killed; whatever it printed so far is still read below.
        if (!p.waitForFinished(60000)) p.kill();
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // Address and user only: the password always travels separately, never as an argument.
    QStringList to(const FtpTestServer& s) const { return {"--server", s.address(), "--user", "tester"}; }

    // temp becomes TMPDIR for each run; local holds the folders that are uploaded.
    TempDir temp;
    TempDir local;
};

TEST_F(UploadCommandTest, UploadsAFolderWithThePasswordFromStandardInput) {
    local.write("comic/index.html", "<html>");
    local.write("comic/images/p 1.jpg", "jpeg");
    // The password comes on standard input with its newline, and --passive should show up as EPSV
    // or PASV commands on the server.
    const CliResult r =
        cli(QStringList{local.file("comic")} + to(server) + QStringList{"--passive"}, "s3cret\n");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(fileTree(home.file("comic")), fileTree(local.file("comic")));
    // Empty lines are dropped, so first() and last() are the first and last lines actually
    // printed.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "# 転送するファイルの一覧を作成中");
    // A name with a space inside a subfolder is reported relative to the uploaded folder, with its
    // size: 4 B for the four bytes of "jpeg".
    EXPECT_TRUE(lines.contains("送信: images/p 1.jpg (4 B)")) << r.out.toStdString();
    EXPECT_EQ(lines.last(), "# ファイルの転送を終了しました");
    EXPECT_GT(countCommands("EPSV") + countCommands("PASV"), 0);
    // The password must appear in neither output stream.
    EXPECT_FALSE((r.out + r.err).contains("s3cret"));
    EXPECT_TRUE(filesUnder(temp.path()).isEmpty()) << "no working copy is left behind";
}

TEST_F(UploadCommandTest, ARepeatSendsOnlyChangesIntoTheRemoteFolderAndDeletesWhenAsked) {
    local.write("comic/index.html", "<html>");
    local.write("comic/p1.jpg", "one");
    const QStringList args = QStringList{local.file("comic")} + to(server) + QStringList{"--remote", "pub"};
    // Empty standard input, with the password taken from the environment.
    ASSERT_EQ(cli(args, "", "s3cret").status, 0);
    EXPECT_EQ(readAll(home.file("pub/comic/p1.jpg")), "one");

    local.write("comic/p2.jpg", "two");
    QFile::remove(local.file("comic/p1.jpg"));
    // STOR count before the second run, so only that run's uploads are counted: p2.jpg is new and
    // index.html unchanged, hence exactly one more.
    const int stored = countCommands("STOR");
    const CliResult r = cli(args + QStringList{"--delete"}, "", "s3cret");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(countCommands("STOR"), stored + 1);
    EXPECT_TRUE(r.out.contains("変更のないファイル 1 個は送りません")) << r.out.toStdString();
    EXPECT_EQ(filesUnder(home.file("pub/comic")), (QStringList{"index.html", "p2.jpg"}));
}

TEST_F(UploadCommandTest, TheCommandLineNeverSendsThePostingNotification) {
    local.write("0611044516/index.html", "<html>");
    local.write("0611044516/tester_0611044516.txt", "info");
    const CliResult r =
        cli(QStringList{local.file("0611044516")} + to(server) + QStringList{"--active"}, "", "s3cret");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // notifyHome stays empty even though the folder holds a file named after the user and the
    // folder.
    EXPECT_TRUE(QDir(notifyHome.path()).isEmpty());
    // Exactly one USER command, for tester: only the upload's own login took place.
    EXPECT_EQ(server.commands().filter(QRegularExpression("^USER ")), QStringList{"USER tester"});
    // --active should show up as EPRT or PORT commands.
    EXPECT_GT(countCommands("EPRT") + countCommands("PORT"), 0);
}

TEST_F(UploadCommandTest, AFailedRunPrintsItsMessageAsOneLineOnStandardError) {
    local.write("comic/a.jpg", "a");
    struct Case {
        QStringList args;
        QString says;
    };
    // Each case pairs arguments with text the one error line must hold: a login with the wrong
    // password, a host under the .invalid domain that cannot resolve, and FTPS against the test
    // server.
    const Case cases[] = {
        {to(server), "ログインできません"},
        {{"--server", "nohost.invalid", "--user", "tester"}, "nohost.invalid"},
        {to(server) + QStringList{"--protocol", "ftps"}, "FTPS"},
    };
    for (const Case& c : cases) {
        // Every case uses the environment password "wrong", which must never be echoed.
        const CliResult r = cli(QStringList{local.file("comic")} + c.args, "", "wrong");
        EXPECT_EQ(r.status, 1) << c.args.join(' ').toStdString();
        // Even a failed run closes standard output with its own closing line.
        EXPECT_TRUE(r.out.endsWith("# 中止しました\n")) << r.out.toStdString();
        const QStringList errLines = r.err.split('\n', Qt::SkipEmptyParts);
        // Exactly one non-empty line on standard error, starting with the program name.
        ASSERT_EQ(errLines.size(), 1) << r.err.toStdString();
        EXPECT_TRUE(errLines[0].startsWith("tavrel-cli: ") && errLines[0].contains(c.says))
            << r.err.toStdString();
        EXPECT_FALSE((r.out + r.err).contains("wrong"));
    }
}

TEST_F(UploadCommandTest, WithoutAUsableLibcurlTheRunStopsAtInitialisation) {
    // libcurl is loaded only when a transfer starts; a broken one found
    // first on the library path ends the run with the program's message.
    local.write("comic/a.jpg", "a");
    // A plain text file under the libcurl name; its folder becomes LD_LIBRARY_PATH for this run.
    const QString broken = local.write("lib/libcurl.so.4", "not a library");
    const CliResult r =
        cli(QStringList{local.file("comic")} + to(server), "", "s3cret", QFileInfo(broken).path());
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("# WinInetの初期化に失敗しました\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("# 中止しました\n")) << r.out.toStdString();
    // No USER command reached the server, so the run ended before any login.
    EXPECT_EQ(countCommands("USER"), 0);
}

TEST_F(UploadCommandTest, HelpExplainsAndExitsCleanly) {
    // No folder, server or password is needed for --help.
    const CliResult r = cli({"--help"}, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.startsWith("usage: tavrel-cli upload FOLDER")) << r.out.toStdString();
    // The help text also covers the SFTP host-key option.
    EXPECT_TRUE(r.out.contains("--accept-new-host-key"));
    EXPECT_TRUE(r.err.isEmpty());
}

TEST_F(UploadCommandTest, RefusesBadArgumentsPasswordsOnTheCommandLineAndAnEmptyPassword) {
    local.write("comic/a.jpg", "a");
    const QString folder = local.file("comic");
    const QString srv = server.address();
    // Each list misses or breaks exactly one thing; all must fail with a prefixed message even
    // though a valid password is given on standard input.
    const QList<QStringList> bad{
        {folder, "--server", srv},                                         // no user
        {"--server", srv, "--user", "tester"},                             // no folder
        {folder, "--server", srv, "--user", "tester", "--password", "x"},  // password as argument
        {folder, "--server", srv, "--user", "tester", "--bogus"},
        {folder, "--server", srv, "--user", "tester", "--protocol", "gopher"},
        {folder, "--server", "a b", "--user", "tester"},
        {local.file("missing"), "--server", srv, "--user", "tester"},
        {folder, "--user", "tester"},  // no server at all
    };
    for (const QStringList& args : bad) {
        const CliResult r = cli(args, "s3cret\n");
        EXPECT_NE(r.status, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("tavrel-cli: ")) << r.err.toStdString();
    }
    // A lone newline on standard input is an empty password, which is refused before connecting.
    const CliResult empty = cli({folder, "--server", srv, "--user", "tester"}, "\n");
    EXPECT_NE(empty.status, 0);
    EXPECT_TRUE(empty.err.contains("no password")) << empty.err.toStdString();
    // No run in this test got as far as logging in.
    EXPECT_EQ(countCommands("USER"), 0);
}

TEST_F(UploadCommandTest, AnUploadKilledHalfWayIsCompletedByTheNextRun) {
    // 24 << 20 = 25165824 bytes of patterned data, so halves joined at the wrong offset would not
    // compare equal, as a file of zeros could.
    QByteArray big(24 << 20, '\0');
    for (int i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 31) ^ (i >> 11));
    local.write("comic/big.bin", big);
    local.write("comic/index.html", "<html>");
    // The partial file on the server side that the test watches while the client is running.
    const QString part = home.file("comic/.big.bin.part");
    {
        // A slow server, and the client killed while the file is on its way.
        FtpTestServer slow({{"tester", "s3cret", home.path()}},
                           FtpTestServer::Options{.readLimit = 256 << 10});
        ASSERT_TRUE(slow.running());
        QProcess p;
        p.setProcessEnvironment(environment(QStringLiteral("s3cret")));
        p.start(QStringLiteral(TAVREL_BIN_DIR "/tavrel-cli"),
                QStringList{"upload", local.file("comic")} + to(slow));
        ASSERT_TRUE(p.waitForStarted(10000));
        const QDeadlineTimer limit(20000);
        while (QFileInfo(part).size() == 0 && !limit.hasExpired()) QThread::msleep(20);
        p.kill();
        p.waitForFinished(10000);
        ASSERT_GT(QFileInfo(part).size(), 0);
        // A non-empty part file and no index.html yet show that the run stopped during big.bin.
        EXPECT_FALSE(QFileInfo::exists(home.file("comic/index.html")));
    }
    // The slow server is gone at the end of the block; this run goes to the fixture's server,
    // whose files the test reads from the same home folder.
    const CliResult r = cli(QStringList{local.file("comic")} + to(server), "", "s3cret");
    EXPECT_EQ(r.status, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(readAll(home.file("comic/big.bin")), big);
    // Exactly one APPE command: the part was continued, not sent again from the start.
    EXPECT_EQ(countCommands("APPE"), 1) << "the part was continued";
    EXPECT_TRUE(r.out.contains("から再開")) << r.out.toStdString();
    // Once the file is complete, no part file remains.
    EXPECT_FALSE(QFileInfo::exists(part));
}

// tavrel-cli publishing over SFTP to a real sshd, with a key of the test's
// own and HOME a fresh folder (its ~/.ssh/known_hosts is the test's).
class SftpUploadCommandTest : public SftpServerFixture {
protected:
    void SetUp() override {
        // The base SetUp runs first, before the two files the tests upload are written.
        SftpServerFixture::SetUp();
        local.write("comic/index.html", "<html>");
        local.write("comic/images/p1.jpg", "jpeg");
    }
    CliResult cli(const QStringList& extra) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("TAVREL_FTP_PASSWORD");
        // Removing SSH_AUTH_SOCK hides any running agent, so only the key given with --key is
        // available.
        env.remove("SSH_AUTH_SOCK");
        // HOME is the fixture's fresh folder, so the known_hosts read and written is the test's
        // own.
        env.insert("HOME", home.path());
        env.insert("TMPDIR", temp.path());
        p.setProcessEnvironment(env);
        // A null standard input makes any prompt meet end of input at once.
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(
            QStringLiteral(TAVREL_BIN_DIR "/tavrel-cli"),
            QStringList{"upload", local.file("comic"), "--protocol", "sftp", "--server", server.address(),
                        "--user", SshTestServer::user(), "--key", key.privateKey, "--remote", remote.path()} +
                extra);
        if (!p.waitForFinished(60000)) p.kill();
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // Lives under the fresh HOME; it does not exist until a host key is accepted.
    QString knownHosts() const { return home.file(".ssh/known_hosts"); }

    TempDir temp;
};

TEST_F(SftpUploadCommandTest, AnUnknownHostKeyIsRefusedUnlessAcceptedAndThenRemembered) {
    // Unknown key, no flag: status 1, the fingerprint in the error, nothing uploaded and no
    // known_hosts written.
    const CliResult refused = cli({});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(server.hostKeyFingerprint())) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(remote.file("comic")));
    EXPECT_FALSE(QFileInfo::exists(knownHosts()));

    const CliResult accepted = cli({"--accept-new-host-key"});
    EXPECT_EQ(accepted.status, 0) << accepted.err.toStdString() << accepted.out.toStdString();
    EXPECT_EQ(fileTree(remote.file("comic")), fileTree(local.file("comic")));
    QByteArray found;
    EXPECT_EQ(
        runSshTool("ssh-keygen",
                   {"-F", QStringLiteral("[127.0.0.1]:%1").arg(server.port()), "-f", knownHosts()}, &found),
        0);
    // The third space-separated field of a known_hosts line is the key itself, which the lookup
    // output must contain.
    EXPECT_TRUE(found.contains(server.knownHostsLine().split(' ').value(2))) << found.toStdString();

    local.write("comic/images/p2.jpg", "more");
    // No flag this time: the remembered key is accepted, index.html and p1.jpg are unchanged, so 2
    // are skipped and only p2.jpg is sent.
    const CliResult known = cli({});
    EXPECT_EQ(known.status, 0) << known.err.toStdString();
    EXPECT_TRUE(known.out.contains("変更のないファイル 2 個は送りません")) << known.out.toStdString();
    EXPECT_EQ(readAll(remote.file("comic/images/p2.jpg")), "more");
}

}  // namespace
