/*
 * Tests for the per-user working folder: prepareWorkingFolder must return a path under the given
 * root named from the process uid, with exactly one separator before the name and a trailing one,
 * and mode 0700. An existing folder keeps its files and has a looser mode closed to 0700. A link,
 * a plain file or another user's folder in its place is refused with a message that names the
 * problem, and a missing root gives an error instead of a crash.
 */
#include "core/project/working_folder.h"

#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// For root "/tmp/r" and uid 1000 this gives "/tmp/r/_Ovrint-1000/", with a trailing slash.
QString expectedFolder(const QString& root) {
    return root + QStringLiteral("/_Ovrint-%1/").arg(::getuid());
}

// lstat reports on a link itself, not its target, and the 07777 mask drops the file-type bits so a
// private directory compares as 0700.
int modeOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return static_cast<int>(st.st_mode & 07777);
}

TEST(WorkingFolder, SystemTempFolderIsTheOneQtReports) {
    EXPECT_EQ(systemTempFolder(), QDir::tempPath());
}

TEST(WorkingFolder, IsCreatedPrivateWithOneSeparatorBeforeItsName) {
    TempDir root;
    // A root with and without a trailing slash must both give the same single-separator path.
    for (const QString& given : {root.path(), root.path() + QLatin1Char('/')}) {
        const auto folder = prepareWorkingFolder(given);
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        EXPECT_EQ(folder.value(), expectedFolder(root.path()));
        EXPECT_TRUE(QFileInfo(folder.value()).isDir());
        EXPECT_EQ(modeOf(folder.value()), 0700);
    }
}

TEST(WorkingFolder, PrepareKeepsFilesAndClosesALooseMode) {
    TempDir root;
    const QString folder = expectedFolder(root.path());
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    // The file written here shows that preparing does not empty or recreate an existing folder.
    root.write(QStringLiteral("_Ovrint-%1/kept.txt").arg(::getuid()), "x");
    ASSERT_TRUE(prepareWorkingFolder(root.path()).ok());
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_TRUE(QFileInfo::exists(folder + "kept.txt"));
}

TEST(WorkingFolder, ALinkOrAFileInItsPlaceIsRefusedWithAMessage) {
    TempDir root;
    TempDir elsewhere;
    const QString name = QStringLiteral("_Ovrint-%1").arg(::getuid());
    ASSERT_TRUE(QFile::link(elsewhere.path(), root.file(name)));
    const auto linked = prepareWorkingFolder(root.path());
    ASSERT_FALSE(linked.ok());
    EXPECT_TRUE(linked.error().contains(QStringLiteral("シンボリックリンク")))
        << linked.error().toStdString();

    TempDir other;
    other.write(name, "a file");
    const auto file = prepareWorkingFolder(other.path());
    ASSERT_FALSE(file.ok());
    EXPECT_TRUE(file.error().contains(other.file(name)));
}

TEST(WorkingFolder, AFolderOfAnotherUserIsRefused) {
    // Only root can chown a folder to another uid, so other users skip this test.
    if (::getuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    TempDir root;
    const QString folder = expectedFolder(root.path());
    QDir().mkpath(folder);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 4242, 4242), 0);
    const auto refused = prepareWorkingFolder(root.path());
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains(QStringLiteral("別のユーザー"))) << refused.error().toStdString();
}

TEST(WorkingFolder, AMissingTemporaryFolderIsAMessageNotACrash) {
    TempDir root;
    // The root is a nested path that was never created.
    const auto folder = prepareWorkingFolder(root.file("does/not/exist"));
    ASSERT_FALSE(folder.ok());
    EXPECT_FALSE(folder.error().isEmpty());
}

}  // namespace
