/*
 * Tests ReplacingFile, which writes new contents beside a target and moves them into its place on
 * commit(). replaceWith() shows the order of calls: open(), write through device(), then commit().
 * Without commit() the target stays as it was and no temporary file is left. An existing target
 * keeps its permissions, a new file gets the mode the umask allows, and a symlinked target keeps
 * its link while the file it points to is replaced.
 */
#include "core/formats/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/temp_dir.h"

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Keeps the permission, set-id and sticky bits and drops the file type.
    return st.st_mode & 07777;
}

QStringList entries(const TempDir& dir) {
    // Lists files only, hidden ones included, so a leftover temporary file shows up but folders do
    // not.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

bool replaceWith(const QString& target, const QByteArray& bytes) {
    ReplacingFile file(target);
    return file.open() && file.device().write(bytes) == bytes.size() && file.commit();
}

TEST(ReplacingFile, ReplacesTheTargetKeepingItsPermissionsAndLeavesNothingBeside) {
    TempDir dir;
    const QString target = dir.write("work.dat", "old contents");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(replaceWith(target, "new"));
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(entries(dir), QStringList{"work.dat"});
}

TEST(ReplacingFile, ANewFileGetsTheModeTheCreationMaskLeaves) {
    TempDir dir;
    const mode_t previous = ::umask(022);
    const bool written = replaceWith(dir.file("new.prop"), "x");
    ::umask(previous);
    ASSERT_TRUE(written);
    // 0644 is 0666 with the 022 bits cleared.
    EXPECT_EQ(modeOf(dir.file("new.prop")), 0644u);
}

TEST(ReplacingFile, WithoutCommitTheTargetIsUntouchedAndTheTemporaryFileGone) {
    TempDir dir;
    const QString target = dir.write("work.dat", "old contents");
    {
        ReplacingFile file(target);
        ASSERT_TRUE(file.open());
        ASSERT_EQ(file.device().write("half"), 4);
        // While the file is open, the temporary file sits beside the target in the same folder.
        EXPECT_EQ(entries(dir).size(), 2);
    }
    EXPECT_EQ(readAll(target), "old contents");
    EXPECT_EQ(entries(dir), QStringList{"work.dat"});
}

TEST(ReplacingFile, ALinkIsKeptAndTheFileItPointsToReplaced) {
    TempDir dir;
    const QString real = dir.write("real.dat", "old");
    ASSERT_TRUE(QFile::link(real, dir.file("link.dat")));
    ASSERT_TRUE(replaceWith(dir.file("link.dat"), "new"));
    EXPECT_TRUE(QFileInfo(dir.file("link.dat")).isSymLink());
    EXPECT_EQ(readAll(real), "new");
}

TEST(ReplacingFile, AFolderThatCannotBeWrittenFailsWithAReason) {
    TempDir dir;
    ReplacingFile file(dir.file("missing/work.dat"));
    EXPECT_FALSE(file.open());
    EXPECT_FALSE(file.errorString().isEmpty());
    EXPECT_FALSE(file.commit());
}

TEST(ReplacingFile, ARenameThatFailsLeavesTheTargetAndRemovesTheTemporaryFile) {
    TempDir dir;
    // A folder in the target's place cannot be replaced by a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("work.dat"));
    ReplacingFile file(dir.file("work.dat"));
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.device().write("new"), 3);
    EXPECT_FALSE(file.commit());
    EXPECT_FALSE(file.errorString().isEmpty());
    EXPECT_TRUE(QFileInfo(dir.file("work.dat")).isDir());
    // entries() does not count the folder in the target's place, so an empty list means the
    // temporary file was removed.
    EXPECT_EQ(entries(dir), QStringList{});
}

}  // namespace
