#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include "core/ftp/transfer_run.h"
#include "support/ftp_fixture.h"
#include "support/jpeg_files.h"
#include "support/scoped_env.h"
#include "support/sftp_fixture.h"

namespace {

using Kind = TransferFailure::Kind;

// The file's identity on disk: a file sent again arrives as a new one
// (renamed from its temporary name), so an unchanged number means unsent.
ino_t inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Publishing over SFTP to a real sshd on loopback, logged in with a key of
// the test's own; HOME is a fresh folder, so no known_hosts of the machine's
// is read or written.
class SftpSyncTest : public SftpServerFixture {
protected:
    void SetUp() override {
        SftpServerFixture::SetUp();
        if (HasFatalFailure()) return;
        target = server.loginTarget(key, remote.path());
        target.acceptedHostKey = server.hostKeyFingerprint();
    }
    // Runs the upload of `folder` to its end; the log lines come back.
    QStringList upload(const QString& folder) {
        log.clear();
        run = std::make_unique<TransferRun>(settings, TransferJob{target, folder},
                                            [this](const QString& line) { log << line; });
        if (run->start()) {
            const QDeadlineTimer limit(30000);
            while (!run->step(20) && !limit.hasExpired()) {
            }
        }
        EXPECT_TRUE(run->finished());
        return log;
    }

    ScopedTempRoot tempRoot;
    ScopedEnv homeEnv{"HOME", QFile::encodeName(home.path())};
    ScopedEnv noAgent{"SSH_AUTH_SOCK"};
    // The run keeps a reference to its settings and its log for its life.
    const FtpSettings settings = quickFtpSettings();
    QStringList log;
    PublishTarget target;
    std::unique_ptr<TransferRun> run;
};

TEST_F(SftpSyncTest, AFirstUploadArrivesTheSameAgainSendsNothingAndOneChangeOneFile) {
    QDir().mkpath(local.file("私の 漫画/images/phases"));
    writeJpeg(local.file("私の 漫画/images/phases/_C_001.jpg"), 640, 480, Qt::red);
    writeJpeg(local.file("私の 漫画/images/phases/_C_002.jpg"), 320, 240, Qt::blue);
    local.write("私の 漫画/0611044516.prop", "prop");
    local.write("私の 漫画/index.html", "<html></html>");
    const QString sent = remote.file("私の 漫画");

    QStringList log = upload(local.file("私の 漫画"));
    ASSERT_TRUE(run->completed()) << log.join('\n').toStdString();
    EXPECT_EQ(fileTree(sent), fileTree(local.file("私の 漫画")));
    EXPECT_EQ(run->filesSent(), 4);
    EXPECT_EQ(QFileInfo(sent + "/index.html").lastModified().toSecsSinceEpoch(),
              QFileInfo(local.file("私の 漫画/index.html")).lastModified().toSecsSinceEpoch())
        << "the remote copy takes the local file's time";
    const ino_t picture = inode(sent + "/images/phases/_C_001.jpg");
    const ino_t page = inode(sent + "/index.html");

    log = upload(local.file("私の 漫画"));
    ASSERT_TRUE(run->completed()) << log.join('\n').toStdString();
    EXPECT_EQ(run->filesSent(), 0);
    EXPECT_EQ(run->filesSkipped(), 4);
    EXPECT_EQ(inode(sent + "/images/phases/_C_001.jpg"), picture);
    EXPECT_EQ(inode(sent + "/index.html"), page);

    writeJpeg(local.file("私の 漫画/images/phases/_C_001.jpg"), 641, 480, Qt::green);
    // The page changes without changing its size; its time tells.
    rewriteLater(local.file("私の 漫画/index.html"), "<html></HTML>");
    log = upload(local.file("私の 漫画"));
    ASSERT_TRUE(run->completed()) << log.join('\n').toStdString();
    EXPECT_EQ(run->filesSent(), 2);
    EXPECT_NE(inode(sent + "/images/phases/_C_001.jpg"), picture) << "replaced over the existing file";
    EXPECT_EQ(fileTree(sent), fileTree(local.file("私の 漫画")));
}

TEST_F(SftpSyncTest, AnInterruptedUploadIsContinuedAndRemovedFilesGo) {
    QByteArray big(300000, '\0');
    for (int i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 17);
    local.write("w/big.bin", big);
    QDir().mkpath(remote.file("w/old"));
    QFile part(remote.file("w/.big.bin.part"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(big.left(120000));
    part.close();
    QFile old(remote.file("w/old/a.jpg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();

    target.deleteRemoved = true;
    const QStringList log = upload(local.file("w"));
    ASSERT_TRUE(run->completed()) << log.join('\n').toStdString();
    EXPECT_EQ(readAll(remote.file("w/big.bin")), big);
    EXPECT_EQ(run->bytesTotal(), big.size() - 120000) << "only the rest was sent";
    EXPECT_EQ(filesUnder(remote.file("w")), QStringList{"big.bin"});
    EXPECT_FALSE(QFileInfo::exists(remote.file("w/old")));
}

TEST_F(SftpSyncTest, AnUnknownHostKeyIsRefusedWithItsFingerprint) {
    target.acceptedHostKey.clear();
    local.write("w/a.jpg", "a");
    upload(local.file("w"));
    EXPECT_EQ(run->failure().kind, Kind::HostKeyUnknown);
    EXPECT_EQ(run->failure().fingerprint, server.hostKeyFingerprint());
    EXPECT_TRUE(run->failure().message.contains(server.hostKeyFingerprint()));
    EXPECT_EQ(run->hostKeyCheck().fingerprint, server.hostKeyFingerprint());
    EXPECT_FALSE(QFileInfo::exists(remote.file("w")));
}

TEST_F(SftpSyncTest, AFileWhereThePublishedFolderGoesIsNoFolder) {
    local.write("w/a.jpg", "a");
    remote.write("w", "a file");
    upload(local.file("w"));
    EXPECT_EQ(run->failure().kind, Kind::NotAFolder) << run->failure().detail.toStdString();
    EXPECT_EQ(readAll(remote.file("w")), "a file");
}

TEST_F(SftpSyncTest, AChangedHostKeyIsRefusedWhateverWasAccepted) {
    // The known hosts hold another key of the same type for this server.
    const QList<QByteArray> other = key.publicLine().split(' ');
    ASSERT_GE(other.size(), 2);
    QDir().mkpath(home.file(".ssh"));
    home.write(".ssh/known_hosts", QStringLiteral("[127.0.0.1]:%1 ").arg(server.port()).toLatin1() + other[0] +
                                       ' ' + other[1] + '\n');
    local.write("w/a.jpg", "a");
    upload(local.file("w"));
    EXPECT_EQ(run->failure().kind, Kind::HostKeyChanged);
    EXPECT_EQ(run->failure().fingerprint, server.hostKeyFingerprint());
    EXPECT_FALSE(QFileInfo::exists(remote.file("w")));
}

}  // namespace
