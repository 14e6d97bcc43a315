/*
 * Tests buildTransferScript, which walks a local folder and returns a flat list of text commands.
 * Each folder gives "mkdir" and "cd" on the way in and "cd .." on the way out. Subfolders come
 * before files and each group is sorted by name. Each "put" takes the absolute local path and then
 * the bare remote name. The tests also cover parseScriptCommand and quoteScriptArgument, which
 * read and write those lines so that names with blanks or quotes come back unchanged.
 */
#include "core/ftp/transfer_script.h"

#include "support/temp_dir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The nesting is mirrored exactly: the "phases" folder is closed by two "cd .." lines before
// index.html is put in mycomic, and the root gets a final "cd .." of its own.
TEST(TransferScript, FollowsTheFolderTreeSubfoldersFirst) {
    TempDir t;
    t.write("mycomic/index.html", "<html>");
    t.write("mycomic/images/phases/p1.jpg", "jpeg");
    const QString root = t.file("mycomic");
    const QStringList expected{
        "mkdir mycomic",
        "cd mycomic",
        "mkdir images",
        "cd images",
        "mkdir phases",
        "cd phases",
        "put " + root + "/images/phases/p1.jpg p1.jpg",
        "cd ..",
        "cd ..",
        "put " + root + "/index.html index.html",
        "cd ..",
    };
    EXPECT_EQ(buildTransferScript(root), expected);
}

// Both the hidden file ".secret" and the hidden folder ".git" are absent from the script. Folder m
// comes before folder z, and both come before the files a, b and c, even though they were written
// in a different order.
TEST(TransferScript, SortsByNameAndLeavesHiddenEntriesOut) {
    TempDir t;
    for (const char* name : {"c.jpg", "a.jpg", "b.jpg", ".secret", ".git/config", "z/1.jpg", "m/2.jpg"})
        t.write(QStringLiteral("w/") + name, "x");
    const QString root = t.file("w");
    const QStringList expected{
        "mkdir w",
        "cd w",
        "mkdir m",
        "cd m",
        "put " + root + "/m/2.jpg 2.jpg",
        "cd ..",
        "mkdir z",
        "cd z",
        "put " + root + "/z/1.jpg 1.jpg",
        "cd ..",
        "put " + root + "/a.jpg a.jpg",
        "put " + root + "/b.jpg b.jpg",
        "put " + root + "/c.jpg c.jpg",
        "cd ..",
    };
    EXPECT_EQ(buildTransferScript(root), expected);
}

TEST(TransferScript, FolderLinksAreNotFollowed) {
    TempDir t;
    t.write("w/a.jpg", "x");
    // The link w/loop points back at w. The four lines are mkdir w, cd w, put a.jpg and cd .., so
    // the link is neither entered nor sent as a file.
    ASSERT_TRUE(QFile::link(t.file("w"), t.file("w/loop")));
    EXPECT_EQ(buildTransferScript(t.file("w")).size(), 4);
}

TEST(TransferScript, NoFolderGivesNoScript) {
    TempDir t;
    EXPECT_TRUE(buildTransferScript(t.file("missing")).isEmpty());
    // A plain file as the root also yields an empty list, not a single put.
    EXPECT_TRUE(buildTransferScript(t.write("file.txt", "x")).isEmpty());
}

TEST(TransferScript, NamesWithBlanksAndQuotesSurviveTheRoundTrip) {
    TempDir t;
    const QString name = QStringLiteral("第1話 \"表紙\".jpg");
    t.write(QStringLiteral("my comic/") + name, "x");
    // The four lines are mkdir, cd, put and cd ..; index 0 is the mkdir and index 2 the put.
    const QStringList script = buildTransferScript(t.file("my comic"));
    ASSERT_EQ(script.size(), 4);
    const ScriptCommand mkdir = parseScriptCommand(script.at(0));
    EXPECT_EQ(mkdir.kind, ScriptCommand::Kind::MakeDir);
    EXPECT_EQ(mkdir.name, "my comic");
    const ScriptCommand put = parseScriptCommand(script.at(2));
    EXPECT_EQ(put.kind, ScriptCommand::Kind::Put);
    EXPECT_TRUE(put.complete);
    EXPECT_EQ(put.name, t.file("my comic/") + name);
    EXPECT_EQ(put.remoteName, name);
}

TEST(TransferScript, ParsesCommandsAsWritten) {
    struct Case {
        QString line;
        ScriptCommand::Kind kind;
        QString name;
        QString remote;
        bool complete;
    };
    using K = ScriptCommand::Kind;
    // An unquoted mkdir or cd argument is the trimmed rest of the line. An unquoted put splits at
    // the first blank into local path and remote name, so "/x/a b.jpg a b.jpg" becomes "/x/a" and
    // "b.jpg a b.jpg". A put without a remote name is not complete. An unknown verb gives Unknown
    // and still counts as complete.
    const Case cases[] = {
        {"mkdir  images ", K::MakeDir, "images", "", true},
        {"mkdir my comic", K::MakeDir, "my comic", "", true},
        {"cd ..", K::ChangeDir, "..", "", true},
        {"cd \"a \"\"b\"\"\"", K::ChangeDir, "a \"b\"", "", true},
        {"put /x/a.jpg a.jpg", K::Put, "/x/a.jpg", "a.jpg", true},
        {"put /x/a b.jpg a b.jpg", K::Put, "/x/a", "b.jpg a b.jpg", true},
        {"put \"/x/a b.jpg\" \"a b.jpg\"", K::Put, "/x/a b.jpg", "a b.jpg", true},
        {"put /x/a.jpg", K::Put, "/x/a.jpg", "", false},
        {"put \"/x/a b.jpg\"", K::Put, "/x/a b.jpg", "", false},
        {"put", K::Put, "", "", false},
        {"rm a", K::Unknown, "", "", true},
    };
    for (const Case& c : cases) {
        const ScriptCommand cmd = parseScriptCommand(c.line);
        EXPECT_EQ(cmd.kind, c.kind) << c.line.toStdString();
        EXPECT_EQ(cmd.name, c.name) << c.line.toStdString();
        EXPECT_EQ(cmd.remoteName, c.remote) << c.line.toStdString();
        EXPECT_EQ(cmd.complete, c.complete) << c.line.toStdString();
    }
}

TEST(TransferScript, QuotesOnlyWhatNeedsIt) {
    // An argument is quoted only when it is empty or holds a blank or a quote. Inner quotes are
    // doubled, so a"b becomes "a""b".
    EXPECT_EQ(quoteScriptArgument("p1.jpg"), "p1.jpg");
    EXPECT_EQ(quoteScriptArgument("a b"), "\"a b\"");
    EXPECT_EQ(quoteScriptArgument("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(quoteScriptArgument(""), "\"\"");
}

}  // namespace
