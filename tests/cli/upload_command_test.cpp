#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "support/ftp_fixture.h"

namespace {

struct CliResult {
    int status = -1;
    QString out;
    QString err;
};

class UploadCommandTest : public FtpServerFixture {
protected:
    // Runs tavrel-cli with `args`, `stdinText` on its standard input and the
    // password variable set when `envPassword` is given.
    CliResult cli(const QStringList& args, const QByteArray& stdinText,
                  const std::optional<QString>& envPassword = std::nullopt, const QString& libraryDir = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("TAVREL_FTP_PASSWORD");
        if (envPassword) env.insert("TAVREL_FTP_PASSWORD", *envPassword);
        if (!libraryDir.isEmpty()) env.insert("LD_LIBRARY_PATH", libraryDir);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TAVREL_BIN_DIR "/tavrel-cli"), QStringList{"upload"} + args);
        if (!p.waitForStarted(10000)) return {};
        p.write(stdinText);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000)) p.kill();
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    TempDir local;
};

TEST_F(UploadCommandTest, UploadsAFolderWithThePasswordFromStandardInput) {
    local.write("comic/index.html", "<html>");
    local.write("comic/images/p 1.jpg", "jpeg");
    const CliResult r =
        cli({local.file("comic"), "--server", server.address(), "--user", "tester", "--passive"}, "s3cret\n");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(fileTree(home.file("comic")), fileTree(local.file("comic")));
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "# 転送するファイルの一覧を作成中");
    EXPECT_EQ(lines.last(), "# ファイルの転送を終了しました");
    EXPECT_FALSE(lines.contains("# ファイルの転送に失敗しました"))
        << "no notification file, no notification step";
    EXPECT_GT(countCommands("EPSV") + countCommands("PASV"), 0);
    EXPECT_FALSE((r.out + r.err).contains("s3cret"));
}

TEST_F(UploadCommandTest, SendsTheNotificationWhenItsFileExists) {
    local.write("0611044516/index.html", "<html>");
    local.write("0611044516/tester_0611044516.txt", "info");
    const CliResult r =
        cli({local.file("0611044516"), "--server", server.address(), "--user", "tester", "--active"}, "",
            "s3cret");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(readAll(notifyHome.file("tester_0611044516.txt")), "info");
    EXPECT_GT(countCommands("EPRT") + countCommands("PORT"), 0);
}

TEST_F(UploadCommandTest, AFailedRunIsTheExitStatus) {
    local.write("comic/a.jpg", "a");
    const CliResult r =
        cli({local.file("comic"), "--server", server.address(), "--user", "tester"}, "", "wrong");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.endsWith("# 接続に失敗しました\n# 中止しました\n")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("wrong"));
}

TEST_F(UploadCommandTest, WithoutAUsableLibcurlTheRunStopsAtInitialisation) {
    // libcurl is loaded only when a transfer starts; a broken one found
    // first on the library path ends the run with the program's message.
    local.write("comic/a.jpg", "a");
    const QString broken = local.write("lib/libcurl.so.4", "not a library");
    const CliResult r = cli({local.file("comic"), "--server", server.address(), "--user", "tester"}, "",
                            "s3cret", QFileInfo(broken).path());
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith("# WinInetの初期化に失敗しました\n# 中止しました\n")) << r.out.toStdString();
    EXPECT_EQ(countCommands("USER"), 0);
}

TEST_F(UploadCommandTest, RefusesBadArgumentsAndPasswordsOnTheCommandLine) {
    local.write("comic/a.jpg", "a");
    const QString folder = local.file("comic");
    const QString srv = server.address();
    const QList<QStringList> bad{
        {folder, "--server", srv},                                         // no user
        {"--server", srv, "--user", "tester"},                             // no folder
        {folder, "--server", srv, "--user", "tester", "--password", "x"},  // password as argument
        {folder, "--server", srv, "--user", "tester", "--bogus"},
        {local.file("missing"), "--server", srv, "--user", "tester"},
        {folder, "--user", "tester"},  // no server at all
    };
    for (const QStringList& args : bad) {
        const CliResult r = cli(args, "s3cret\n");
        EXPECT_NE(r.status, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("tavrel-cli: ")) << r.err.toStdString();
    }
    EXPECT_EQ(countCommands("USER"), 0);
}

}  // namespace
