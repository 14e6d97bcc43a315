/*
 * Checks scanLocalTree, which lists a local folder as LocalEntry items, each with a relative path,
 * a folder flag, a size and a modification time. paths() turns a result into strings with '/'
 * after folders, so a single comparison covers names, kinds and order.
 */
#include "core/ftp/local_tree.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "support/temp_dir.h"

namespace {

QStringList paths(const std::vector<LocalEntry>& entries) {
    QStringList result;
    for (const LocalEntry& e : entries) result << (e.folder ? e.path + "/" : e.path);
    return result;
}

// Folders come first, each followed at once by its own contents, then files in name order. Names
// starting with a dot are skipped together with everything they hold.
TEST(LocalTree, FoldersComeBeforeWhatTheyHoldInNameOrderWithoutHiddenEntries) {
    TempDir t;
    for (const char* name :
         {"c.jpg", "a.jpg", "b.jpg", ".secret", ".git/config", "z/1.jpg", "m/2.jpg", "m/n/3.jpg"})
        t.write(QStringLiteral("w/") + name, "x");
    EXPECT_EQ(paths(scanLocalTree(t.file("w"))), (QStringList{"m/", "m/n/", "m/n/3.jpg", "m/2.jpg", "z/",
                                                              "z/1.jpg", "a.jpg", "b.jpg", "c.jpg"}));
}

// Paths keep blanks, quotes and Japanese characters exactly as written, and the size is the file's
// byte count.
TEST(LocalTree, SizesAndTimesAreTheFiles) {
    TempDir t;
    const QString file = t.write("w/第1話 \"表紙\".jpg", "12345");
    const std::vector<LocalEntry> tree = scanLocalTree(t.file("w"));
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0].path, "第1話 \"表紙\".jpg");
    EXPECT_FALSE(tree[0].folder);
    EXPECT_EQ(tree[0].size, 5);
    EXPECT_EQ(tree[0].modified.toSecsSinceEpoch(), QFileInfo(file).lastModified().toSecsSinceEpoch());
    EXPECT_EQ(tree[0].modified.time().msec(), 0) << "whole seconds, as servers tell them";
}

// A link to a folder is left out entirely, so a loop cannot recurse. A missing path or a plain
// file gives an empty list.
TEST(LocalTree, FolderLinksAreNotFollowedAndNoFolderGivesNothing) {
    TempDir t;
    t.write("w/a.jpg", "x");
    ASSERT_TRUE(QFile::link(t.file("w"), t.file("w/loop")));
    EXPECT_EQ(paths(scanLocalTree(t.file("w"))), QStringList{"a.jpg"});
    EXPECT_TRUE(scanLocalTree(t.file("missing")).empty());
    EXPECT_TRUE(scanLocalTree(t.write("file.txt", "x")).empty());
}

}  // namespace
