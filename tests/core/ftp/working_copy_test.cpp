#include "core/ftp/working_copy.h"

#include "support/ftp_server.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(WorkingCopy, CopiesTheWholeFolderUnderItsOwnNameIntoAPrivatePlace) {
    TempDir t;
    t.write("comic.v2/index.html", "<html>");
    t.write("comic.v2/.hidden", "h");
    t.write("comic.v2/images/phases/p 1.jpg", "jpeg");
    ASSERT_TRUE(QFile::link(t.file("comic.v2"), t.file("comic.v2/images/loop")));

    const std::optional<QString> copy = makeWorkingCopy(t.file("comic.v2/"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(QFileInfo(*copy).fileName(), "comic.v2") << "the name keeps its dot";
    EXPECT_TRUE(copy->startsWith(QDir::tempPath()));
    EXPECT_EQ(QFileInfo(QFileInfo(*copy).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    std::map<QString, QByteArray> expected;
    for (const auto& [path, bytes] : fileTree(t.file("comic.v2")))
        if (!path.startsWith("images/loop/")) expected[path] = bytes;
    EXPECT_EQ(fileTree(*copy), expected);
    EXPECT_FALSE(QFileInfo::exists(*copy + "/images/loop"));
    QDir(QFileInfo(*copy).path()).removeRecursively();
}

TEST(WorkingCopy, AMissingFolderHasNoCopy) {
    TempDir t;
    EXPECT_FALSE(makeWorkingCopy(t.file("missing")));
    EXPECT_FALSE(makeWorkingCopy(QString()));
}

}  // namespace
