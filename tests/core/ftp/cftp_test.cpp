/*
 * Drives CFTP against a local FTP test server and checks what each call returns, what it leaves in
 * errorText, errorFunction and lastResponse, and which commands reach the server. A session needs
 * openInet first and connect second, and the file and folder calls then run over that one login
 * until disconnect or closeInet. Each failure path is checked for the function name it reports, so
 * changing a message or a failing step shows up in the test that pins it. Two timing tests use a
 * silent server and a paused one to bound how long connect and later waits may block.
 */
#include "core/ftp/cftp.h"

#include "support/ftp_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

class CftpTest : public FtpServerFixture {
protected:
    // Opens the library handle and then logs in with the fixture's account. A failed ASSERT here
    // leaves only this helper, as gtest does for void helpers, so the calling test goes on after a
    // failed open.
    void open() {
        ASSERT_TRUE(ftp.openInet(QString(), QStringLiteral("Class CFTP")));
        ASSERT_TRUE(ftp.connect(server.address(), QStringLiteral("tester"), QStringLiteral("s3cret")))
            << ftp.errorText.toStdString();
    }
    // Writes bytes to a file in the local temporary folder and returns its path, ready to hand to
    // putFile.
    QString local(const QString& name, const QByteArray& bytes) { return files.write(name, bytes); }

    // Built from the fixture's settings. Tests that change settings after this point but before
    // open() or a later connect rely on those changes being seen at connect time.
    CFTP ftp{settings};
    TempDir files;
};

// connect sends the login itself, so PASS is counted right after it. The later folder changes and
// the two uploads add no USER, which shows they reuse that control connection. The uploads land in
// the folder changeDir entered, and lastResponse holds the server's final transfer reply.
TEST_F(CftpTest, ConnectChecksLoginAtOnceAndKeepsOneControlConnection) {
    open();
    EXPECT_TRUE(ftp.isConnected());
    EXPECT_EQ(countCommands("PASS"), 1);
    EXPECT_TRUE(ftp.makeDir(QStringLiteral("a")));
    EXPECT_TRUE(ftp.changeDir(QStringLiteral("a")));
    EXPECT_TRUE(ftp.putFile(local("x.bin", "one"), QString(), QStringLiteral("x.bin"), 2));
    EXPECT_TRUE(ftp.putFile(local("y.bin", "two"), QString(), QStringLiteral("y.bin"), 2));
    EXPECT_EQ(countCommands("USER"), 1) << "every operation ran on the first login";
    EXPECT_EQ(readAll(home.file("a/x.bin")), "one");
    EXPECT_EQ(readAll(home.file("a/y.bin")), "two");
    EXPECT_EQ(ftp.lastResponse().left(3), "226");
}

// A rejected password fails connect itself, not a later call. errorFunction names the connect
// step, errorText starts with a numeric code and ' : ', and lastResponse keeps the server's 530
// reply. The password never appears in errorText.
TEST_F(CftpTest, WrongPasswordFailsInConnectWithTheServersReply) {
    ASSERT_TRUE(ftp.openInet(QString(), QString()));
    EXPECT_FALSE(ftp.connect(server.address(), QStringLiteral("tester"), QStringLiteral("wrong")));
    EXPECT_FALSE(ftp.isConnected());
    EXPECT_EQ(ftp.errorFunction, "InternetConnect");
    EXPECT_TRUE(ftp.errorText.startsWith("67 : ")) << ftp.errorText.toStdString();
    EXPECT_TRUE(ftp.lastResponse().startsWith("530")) << ftp.lastResponse().toStdString();
    EXPECT_FALSE(ftp.errorText.contains("wrong"));
}

// An empty server name sets a message and errorFunction. A connect while already connected returns
// false without a new login and without rewriting the texts, which is why the earlier empty-name
// message is still expected afterwards.
TEST_F(CftpTest, ConnectRefusesMissingHandleEmptyServerAndASecondConnection) {
    // Without a library handle nothing happens, not even an error text.
    ftp.errorText = QStringLiteral("before");
    EXPECT_FALSE(ftp.connect(server.address(), QStringLiteral("tester"), QStringLiteral("s3cret")));
    EXPECT_EQ(ftp.errorText, "before");

    ASSERT_TRUE(ftp.openInet(QString(), QString()));
    EXPECT_FALSE(ftp.connect(QString(), QStringLiteral("tester"), QStringLiteral("s3cret")));
    EXPECT_EQ(ftp.errorText, "Please specify a server name.");
    EXPECT_EQ(ftp.errorFunction, "connect");
    EXPECT_FALSE(ftp.isConnected());

    ASSERT_TRUE(ftp.connect(server.address(), QStringLiteral("tester"), QStringLiteral("s3cret")));
    const int logins = countCommands("USER");
    EXPECT_FALSE(ftp.connect(server.address(), QStringLiteral("tester"), QStringLiteral("s3cret")));
    EXPECT_EQ(ftp.errorText, "Please specify a server name.") << "texts left as they were";
    EXPECT_EQ(countCommands("USER"), logins);
    EXPECT_TRUE(ftp.isConnected());
}

// Each name would add a user, a blank, a path or a bad port to the ftp URL. 99999 lies beyond the
// 16-bit port range, and 'host:' has an empty port. All are refused with 'Invalid server name'
// before any login is tried, so USER is never sent.
TEST_F(CftpTest, ServerNamesThatWouldChangeTheUrlAreRefused) {
    ASSERT_TRUE(ftp.openInet(QString(), QString()));
    for (const QString& name :
         {QStringLiteral("evil@127.0.0.1"), QStringLiteral("a b"), QStringLiteral("host/path"),
          QStringLiteral("host:99999"), QStringLiteral("host:")}) {
        EXPECT_FALSE(ftp.connect(name, QStringLiteral("tester"), QStringLiteral("s3cret")))
            << name.toStdString();
        EXPECT_EQ(ftp.errorFunction, "InternetConnect");
        EXPECT_TRUE(ftp.errorText.startsWith("Invalid server name"));
    }
    EXPECT_EQ(countCommands("USER"), 0);
}

// Without connect, each call fails at once. The reported function differs by call: putFile and
// getFile give their own names, makeDir gives the library step's name, and getFileSize signals
// failure only by returning -1.
TEST_F(CftpTest, TransfersWithoutAConnectionAreRefused) {
    ASSERT_TRUE(ftp.openInet(QString(), QString()));
    EXPECT_FALSE(ftp.putFile(local("a.txt", "a"), QString(), QStringLiteral("a.txt"), 2));
    EXPECT_EQ(ftp.errorText, "This connection is not active.");
    EXPECT_EQ(ftp.errorFunction, "putFile");
    EXPECT_FALSE(ftp.getFile(QString(), QStringLiteral("a.txt"), files.file("b.txt"), 2));
    EXPECT_EQ(ftp.errorFunction, "getFile");
    EXPECT_FALSE(ftp.makeDir(QStringLiteral("d")));
    EXPECT_EQ(ftp.errorFunction, "FtpCreateDirectory");
    EXPECT_EQ(ftp.getFileSize(QStringLiteral("a.txt")), -1);
}

// The local file is checked before anything goes out. A missing path and a folder path both give
// the same text, and the server's command count stays where it was after login.
TEST_F(CftpTest, MissingLocalFileFailsBeforeAnythingIsSent) {
    open();
    const int sent = server.commands().size();
    EXPECT_FALSE(ftp.putFile(files.file("none.jpg"), QStringLiteral("/"), QStringLiteral("none.jpg"), 2));
    EXPECT_EQ(ftp.errorText, "Local file not found");
    EXPECT_EQ(ftp.errorFunction, "putFile");
    EXPECT_FALSE(ftp.putFile(files.path(), QString(), QStringLiteral("dir"), 2)) << "a folder is no file";
    EXPECT_EQ(ftp.errorText, "Local file not found");
    EXPECT_EQ(server.commands().size(), sent);
}

// changeDir keeps currentDir up to date itself. Relative names append, and '..' drops the last
// part. A name that is the server address means the root, and the address followed by a path means
// that absolute path.
TEST_F(CftpTest, ChangeDirFollowsDotDotAndTheServerNameRule) {
    open();
    ASSERT_TRUE(QDir(home.path()).mkpath("a/b"));
    EXPECT_FALSE(ftp.changeDir(QString()));
    EXPECT_EQ(ftp.errorText, "Please specify the directory to chdir to");
    EXPECT_EQ(ftp.errorFunction, "changeDir");

    ASSERT_TRUE(ftp.changeDir(QStringLiteral("a/b")));
    EXPECT_EQ(ftp.currentDir(), "/a/b");
    ASSERT_TRUE(ftp.changeDir(QStringLiteral("..")));
    EXPECT_EQ(ftp.currentDir(), "/a");
    ASSERT_TRUE(ftp.changeDir(server.address()));
    EXPECT_EQ(ftp.currentDir(), "/");
    ASSERT_TRUE(ftp.changeDir(server.address() + "/a/b"));
    EXPECT_EQ(ftp.currentDir(), "/a/b");
    // A folder whose name merely contains the server name is that folder.
    const QString lookalike = "old " + server.address();
    ASSERT_TRUE(QDir(home.path()).mkpath("a/b/" + lookalike));
    ASSERT_TRUE(ftp.changeDir(lookalike));
    EXPECT_EQ(ftp.currentDir(), "/a/b/" + lookalike);
    ASSERT_TRUE(ftp.changeDir(QStringLiteral("..")));

    // A refused change reports the library step's name and keeps the server's 550 reply in
    // lastResponse.
    EXPECT_FALSE(ftp.changeDir(QStringLiteral("missing")));
    EXPECT_EQ(ftp.errorFunction, "FtpSetCurrentDirectory");
    EXPECT_TRUE(ftp.lastResponse().startsWith("550"));
    EXPECT_EQ(ftp.currentDir(), "/a/b") << "a failed change stays where it was";

    // An upload with a remote folder changes into it first.
    ASSERT_TRUE(ftp.putFile(local("p.jpg", "jpeg"), QStringLiteral("/a"), QStringLiteral("p.jpg"), 2));
    EXPECT_EQ(ftp.currentDir(), "/a");
    EXPECT_EQ(readAll(home.file("a/p.jpg")), "jpeg");
}

// Each failing operation names its library step in errorFunction, with a numeric code in errorText
// and the server's reply in lastResponse. putFile into 'd' leaves the current folder at /d, so
// deleteFile('f.txt') removes d/f.txt. The second delete fails because the file is gone, and
// removeDir succeeds once the folder is empty and '..' has moved out of it.
TEST_F(CftpTest, FolderAndFileOperationsReportTheirLibraryCall) {
    open();
    ASSERT_TRUE(ftp.makeDir(QStringLiteral("d")));
    EXPECT_TRUE(QFileInfo(home.file("d")).isDir());
    EXPECT_FALSE(ftp.makeDir(QStringLiteral("d")));
    EXPECT_EQ(ftp.errorFunction, "FtpCreateDirectory");
    EXPECT_TRUE(ftp.errorText.startsWith("21 : ")) << ftp.errorText.toStdString();
    EXPECT_TRUE(ftp.lastResponse().startsWith("550")) << ftp.lastResponse().toStdString();

    ASSERT_TRUE(ftp.putFile(local("f.txt", "data"), QStringLiteral("d"), QStringLiteral("f.txt"), 2));
    EXPECT_FALSE(ftp.removeDir(QStringLiteral("/d"))) << "not empty";
    EXPECT_EQ(ftp.errorFunction, "FtpRemoveDirectory");
    ASSERT_TRUE(ftp.deleteFile(QStringLiteral("f.txt")));
    EXPECT_FALSE(QFile::exists(home.file("d/f.txt")));
    EXPECT_FALSE(ftp.deleteFile(QStringLiteral("f.txt")));
    EXPECT_EQ(ftp.errorFunction, "FTPDeleteFile");
    ASSERT_TRUE(ftp.changeDir(QStringLiteral("..")));
    EXPECT_TRUE(ftp.removeDir(QStringLiteral("d")));
    EXPECT_FALSE(QFileInfo::exists(home.file("d")));
}

// The 300000 remote bytes follow i * 7 cut to a char; for example, i = 40 gives 280, whose low
// byte is 24. A dropped or shifted block therefore changes the content. A successful getFile
// overwrites the existing target, while a failed one for a missing remote file leaves the earlier
// local file untouched.
TEST_F(CftpTest, GetFileReplacesTheLocalFileOnlyWhenTheDownloadArrives) {
    open();
    QByteArray bytes(300000, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(QDir(home.path()).mkpath("pics"));
    QFile remote(home.file("pics/p.jpg"));
    ASSERT_TRUE(remote.open(QIODevice::WriteOnly) && remote.write(bytes) == bytes.size());
    remote.close();

    const QString target = local("copy.jpg", "old contents");
    ASSERT_TRUE(ftp.getFile(QStringLiteral("pics"), QStringLiteral("p.jpg"), target, 2))
        << ftp.errorText.toStdString();
    EXPECT_EQ(readAll(target), bytes);

    const QString kept = local("kept.jpg", "keep me");
    EXPECT_FALSE(ftp.getFile(QString(), QStringLiteral("missing.jpg"), kept, 2));
    EXPECT_EQ(ftp.errorFunction, "FtpGetFile");
    EXPECT_EQ(readAll(kept), "keep me");
}

TEST_F(CftpTest, GetFileSizeReportsSizesAndRefusesWhatA32BitSizeCannotHold) {
    open();
    local("unused", "");
    QFile f(home.file("five.bin"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("12345") == 5);
    f.close();
    EXPECT_EQ(ftp.getFileSize(QStringLiteral("five.bin")), 5);

    // A missing file is reported from the open step, not from getFileSize itself.
    EXPECT_EQ(ftp.getFileSize(QStringLiteral("missing.bin")), -1);
    EXPECT_EQ(ftp.errorFunction, "FTPOpenFile");

    // Sparse files: the sizes exist without the disk space.
    for (const qint64 size : {qint64(3) << 30, qint64(5) << 30}) {
        // 3 << 30 is 3221225472, above the signed 32-bit limit of 2147483647. 5 << 30 is
        // 5368709120, which cut to 32 bits would read as 1073741824. Both must give -1 and the
        // 'too big' text rather than a wrapped size.
        QFile big(home.file("big.bin"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(size));
        big.close();
        // Cleared each round so that the expected 'getFileSize' proves this call set it, rather
        // than the earlier open failure or the previous round.
        ftp.errorFunction.clear();
        EXPECT_EQ(ftp.getFileSize(QStringLiteral("big.bin")), -1) << size;
        EXPECT_EQ(ftp.errorText, "Type 'Long' will not do with this file(too big).");
        EXPECT_EQ(ftp.errorFunction, "getFileSize");
    }
}

// Blanks and Japanese characters reach the server disk under exactly those names, and getFileSize
// finds the same name again, reporting 1 byte.
TEST_F(CftpTest, NamesWithBlanksAndJapaneseTravelAsUtf8) {
    open();
    ASSERT_TRUE(ftp.makeDir(QStringLiteral("my comic")));
    ASSERT_TRUE(ftp.changeDir(QStringLiteral("my comic")));
    ASSERT_TRUE(ftp.putFile(local("a.jpg", "A"), QString(), QStringLiteral("第1話 表紙.jpg"), 2));
    EXPECT_EQ(readAll(home.file("my comic/第1話 表紙.jpg")), "A");
    EXPECT_EQ(ftp.getFileSize(QStringLiteral("第1話 表紙.jpg")), 1);
}

// A CR LF or LF in a name would end the command line early and let the rest read as a further
// command. Both names are therefore refused with a control-character text before any byte is sent,
// and the command count after login stays unchanged.
TEST_F(CftpTest, ControlCharactersInNamesNeverReachTheServer) {
    open();
    const int sent = server.commands().size();
    EXPECT_FALSE(ftp.makeDir(QStringLiteral("x\r\nDELE important")));
    EXPECT_EQ(ftp.errorFunction, "FtpCreateDirectory");
    EXPECT_TRUE(ftp.errorText.contains("control character"));
    EXPECT_FALSE(ftp.putFile(local("n.txt", "n"), QString(), QStringLiteral("a\nb"), 2));
    EXPECT_EQ(ftp.errorFunction, "FtpPutFile");
    EXPECT_EQ(server.commands().size(), sent);
}

// Passive mode is fixed when connect runs. Switching it off mid-session still gives two passive
// transfers (EPSV or PASV) and no active ones. Only after disconnect and a new connect does an
// upload use an active command, and its content still arrives.
TEST_F(CftpTest, PassiveSettingIsReadAtConnect) {
    settings.passive = true;
    open();
    ASSERT_TRUE(ftp.putFile(local("1.txt", "1"), QString(), QStringLiteral("1.txt"), 2));
    settings.passive = false;  // only the next connection sees this
    ASSERT_TRUE(ftp.putFile(local("2.txt", "2"), QString(), QStringLiteral("2.txt"), 2));
    EXPECT_EQ(countCommands("EPSV") + countCommands("PASV"), 2);
    EXPECT_EQ(countCommands("EPRT") + countCommands("PORT"), 0);

    ftp.disconnect();
    ASSERT_TRUE(ftp.connect(server.address(), QStringLiteral("tester"), QStringLiteral("s3cret")));
    ASSERT_TRUE(ftp.putFile(local("3.txt", "3"), QString(), QStringLiteral("3.txt"), 2));
    EXPECT_EQ(countCommands("EPRT") + countCommands("PORT"), 1);
    EXPECT_EQ(readAll(home.file("3.txt")), "3") << "active transfers work too";
}

// With TLS required and a plain server, connect fails before PASS, so the password never crosses
// the wire in the clear. Switching to WhenOffered on the same handle lets connect succeed. AUTH is
// counted across both attempts, hence the check for at least one.
TEST_F(CftpTest, RequiredTlsFailsOnAPlainServerAndOptionalTlsFallsBack) {
    settings.tls = FtpTls::Required;
    ASSERT_TRUE(ftp.openInet(QString(), QString()));
    EXPECT_FALSE(ftp.connect(server.address(), QStringLiteral("tester"), QStringLiteral("s3cret")));
    EXPECT_EQ(ftp.errorFunction, "InternetConnect");
    EXPECT_TRUE(ftp.errorText.startsWith("64 : ")) << ftp.errorText.toStdString();
    EXPECT_EQ(countCommands("PASS"), 0) << "no password in the clear";

    settings.tls = FtpTls::WhenOffered;
    EXPECT_TRUE(ftp.connect(server.address(), QStringLiteral("tester"), QStringLiteral("s3cret")));
    EXPECT_GE(countCommands("AUTH"), 1);
}

// closeInet and disconnect may be called before openInet and may be called repeatedly. After
// disconnect, calls fail with the not-active text, and a new connect logs in a second time, which
// gives two USER commands.
TEST_F(CftpTest, DisconnectEndsTheSessionAndCloseInetIsSafeAnyTime) {
    CFTP fresh(settings);
    fresh.closeInet();  // never opened
    fresh.disconnect();
    EXPECT_FALSE(fresh.isConnected());

    open();
    ftp.disconnect();
    EXPECT_FALSE(ftp.isConnected());
    EXPECT_FALSE(ftp.makeDir(QStringLiteral("late")));
    EXPECT_EQ(ftp.errorText, "This connection is not active.");
    ASSERT_TRUE(ftp.connect(server.address(), QStringLiteral("tester"), QStringLiteral("s3cret")));
    EXPECT_EQ(countCommands("USER"), 2);
    ftp.closeInet();
    ftp.closeInet();
    EXPECT_FALSE(ftp.isConnected());
}

// Runs without the fixture. Only the one-second connect timeout can end this connect, and the
// 10-second bound leaves slack for a loaded machine while still catching a wait that ignores the
// setting. The error code prefix is the one the idle test expects too.
TEST(CftpSilentServer, ASilentServerEndsTheConnectWithinTheTimeout) {
    SilentServer silent;
    ASSERT_TRUE(silent.running());
    FtpSettings settings = quickFtpSettings();
    settings.connectTimeoutSeconds = 1;
    CFTP ftp(settings);
    ASSERT_TRUE(ftp.openInet(QString(), QString()));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ftp.connect(silent.address(), QStringLiteral("tester"), QStringLiteral("s3cret")));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(ftp.errorFunction, "InternetConnect");
    EXPECT_TRUE(ftp.errorText.startsWith("28 : ")) << ftp.errorText.toStdString();
}

// With a one-second idle timeout and the server paused, each later call gives up on its own.
// makeDir fails with the same '28 : ' prefix as the silent-server connect, and the 1 MiB upload
// fails too. Both calls plus closeInet must finish within 15 seconds, and resume lets the server
// answer again afterwards.
TEST_F(CftpTest, AServerThatStopsAnsweringEndsEachWaitWithinTheIdleTimeout) {
    settings.idleTimeoutSeconds = 1;
    open();
    const QString file = local("f.bin", QByteArray(1 << 20, 'x'));
    server.pause();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ftp.makeDir(QStringLiteral("d")));
    EXPECT_TRUE(ftp.errorText.startsWith("28 : ")) << ftp.errorText.toStdString();
    EXPECT_FALSE(ftp.putFile(file, QString(), QStringLiteral("f.bin"), 2));
    EXPECT_EQ(ftp.errorFunction, "FtpPutFile");
    ftp.closeInet();
    EXPECT_LT(clock.elapsed(), 15000);
    server.resume();
}

// Starts the test server in CP932 mode and sets the client's name encoding to match, so names
// cross the wire in that encoding.
class CftpCp932Test : public FtpServerFixture {
protected:
    CftpCp932Test() : FtpServerFixture(FtpTestServer::Encoding::Cp932) {
        settings.encoding = FtpNameEncoding::Cp932;
    }
};

// Japanese folder and file names reach the server disk under the right names when both sides use
// CP932. A name holding a character CP932 lacks, the emoji, makes putFile fail with its own text.
TEST_F(CftpCp932Test, NamesTravelAsCp932WhenTheSettingSaysSo) {
    CFTP ftp(settings);
    TempDir files;
    ASSERT_TRUE(ftp.openInet(QString(), QString()));
    ASSERT_TRUE(ftp.connect(server.address(), QStringLiteral("tester"), QStringLiteral("s3cret")));
    ASSERT_TRUE(ftp.makeDir(QStringLiteral("漫画")));
    ASSERT_TRUE(ftp.changeDir(QStringLiteral("漫画")));
    ASSERT_TRUE(ftp.putFile(files.write("a.jpg", "A"), QString(), QStringLiteral("表紙.jpg"), 2));
    EXPECT_EQ(readAll(home.file("漫画/表紙.jpg")), "A");

    EXPECT_FALSE(ftp.putFile(files.write("b.jpg", "B"), QString(), QStringLiteral("smile😀.jpg"), 2));
    EXPECT_EQ(ftp.errorFunction, "FtpPutFile");
    EXPECT_TRUE(ftp.errorText.startsWith("The name cannot be written in CP932"));
}

}  // namespace
