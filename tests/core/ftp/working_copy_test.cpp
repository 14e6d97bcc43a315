/*
 * Tests the working copy used before a transfer. makeWorkingCopy makes an empty folder named after
 * the source, inside a new place under the system temp path that group and others cannot read.
 * addToWorkingCopy copies one file at a time by its path relative to the source, keeping its
 * modification time. removeWorkingCopy deletes the whole place. ScopedTempRoot and
 * workingCopiesLeft let the tests check that nothing stays behind, even after a failed call.
 */
#include "core/ftp/working_copy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/ftp_fixture.h"

namespace {

// Sets the file's modification time `days` back.
void age(const QString& path, int days) {
    // setFileTime works only on an open device, so the file is opened for writing first.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTimeUtc().addDays(-days), QFileDevice::FileModificationTime));
}

TEST(WorkingCopy, TakesTheFilesItIsGivenUnderTheFoldersNameIntoAPrivatePlaceKeepingTheirTimes) {
    ScopedTempRoot tempRoot;
    TempDir t;
    t.write("comic.v2/index.html", "<html>");
    t.write("comic.v2/images/phases/p 1.jpg", "jpeg");
    // This file is never added, so it must not appear in the copy: only what addToWorkingCopy is
    // given is copied.
    t.write("comic.v2/unchanged.jpg", "not sent");
    // Moving the time three days back makes the later time comparison meaningful, since a fresh
    // copy would otherwise carry nearly the same time anyway.
    age(t.file("comic.v2/index.html"), 3);

    // The trailing slash on the source does not change the copy's folder name.
    const Outcome<QString> copy = makeWorkingCopy(t.file("comic.v2/"));
    ASSERT_TRUE(copy.ok()) << copy.error().toStdString();
    EXPECT_EQ(QFileInfo(copy.value()).fileName(), "comic.v2") << "the name keeps its dot";
    EXPECT_TRUE(copy.value().startsWith(QDir::tempPath()));
    const QString place = QFileInfo(copy.value()).path();
    // place is the copy's parent folder, and it must lack both group and other read permission.
    EXPECT_EQ(QFileInfo(place).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    for (const QString& file : {QStringLiteral("index.html"), QStringLiteral("images/phases/p 1.jpg")}) {
        const Status added = addToWorkingCopy(t.file("comic.v2"), copy.value(), file);
        ASSERT_TRUE(added.ok()) << added.error().toStdString();
    }
    EXPECT_EQ(filesUnder(copy.value()), (QStringList{"images/phases/p 1.jpg", "index.html"}));
    EXPECT_EQ(readAll(copy.value() + "/images/phases/p 1.jpg"), "jpeg");
    // Times are compared to the whole second.
    EXPECT_EQ(QFileInfo(copy.value() + "/index.html").lastModified().toSecsSinceEpoch(),
              QFileInfo(t.file("comic.v2/index.html")).lastModified().toSecsSinceEpoch());

    // The export replaces its files; the copy keeps what was there.
    ASSERT_TRUE(QFile::remove(t.file("comic.v2/index.html")));
    t.write("comic.v2/index.html", "<html>new");
    EXPECT_EQ(readAll(copy.value() + "/index.html"), "<html>");

    removeWorkingCopy(copy.value());
    // Removal deletes the parent place, not only the folder named after the source.
    EXPECT_FALSE(QFileInfo::exists(place));
    EXPECT_EQ(readAll(t.file("comic.v2/index.html")), "<html>new") << "the original stays";
}

TEST(WorkingCopy, AMissingFolderHasNoCopyAndAMissingFileIsNamed) {
    ScopedTempRoot tempRoot;
    TempDir t;
    t.write("w/a.jpg", "a");
    EXPECT_FALSE(makeWorkingCopy(t.file("missing")).ok());
    EXPECT_FALSE(makeWorkingCopy(QString()).ok());
    // Failed calls must not leave an empty place behind.
    EXPECT_EQ(workingCopiesLeft(), QStringList{}) << "nothing is made for them";
    const Outcome<QString> copy = makeWorkingCopy(t.file("w"));
    ASSERT_TRUE(copy.ok());
    const Status gone = addToWorkingCopy(t.file("w"), copy.value(), "gone.jpg");
    ASSERT_FALSE(gone.ok());
    // The error text names the relative path that could not be found.
    EXPECT_TRUE(gone.error().contains("gone.jpg")) << gone.error().toStdString();
    removeWorkingCopy(copy.value());
    EXPECT_EQ(workingCopiesLeft(), QStringList{});
}

}  // namespace
