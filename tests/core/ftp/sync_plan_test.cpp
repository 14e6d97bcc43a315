/*
 * Tests the planning functions planSync, foldersToList, filesNeedingTimes and partName on a fixed
 * local export and hand-built RemoteTree values, with no server involved. The helpers build
 * LocalEntry and RemoteEntry values. kExport is the local side, and uploaded() is the remote tree
 * that matches it, keyed by folder path relative to the upload folder, with "" as that folder
 * itself. Each test reads fields of the SyncPlan it gets back: folders to make, sends with their
 * existence and resume flags, the unchanged count, a conflict, and the files and folders to
 * delete.
 */
#include "core/ftp/sync_plan.h"

#include <gtest/gtest.h>

namespace {

using Kind = RemoteEntry::Kind;

// Every local entry gets this one modification time unless a test passes another, so remote times
// can be set just before or after it with addSecs.
const QDateTime kExported(QDate(2024, 6, 11), QTime(4, 45, 16), Qt::UTC);

// Local folders carry size 0 and the shared time; the bool marks the entry as a folder.
LocalEntry folder(const QString& path) {
    return {path, true, 0, kExported};
}
LocalEntry file(const QString& path, qint64 size, const QDateTime& modified = kExported) {
    return {path, false, size, modified};
}
// Remote folders carry size -1 and an empty time.
RemoteEntry remoteFolder(const QString& name) {
    return {name, Kind::Folder, -1, {}};
}
// A default QDateTime stands for a time the listing did not tell; with equal sizes such a file
// counts as unchanged (see the "same size, no time" case).
RemoteEntry remoteFile(const QString& name, qint64 size, const QDateTime& modified = {}) {
    return {name, Kind::File, size, modified};
}

// Keeps the plan's order, so comparing against a QStringList checks both membership and sequence.
QStringList sentPaths(const SyncPlan& plan) {
    QStringList paths;
    for (const SyncSend& s : plan.sends) paths << s.path;
    return paths;
}

// An export as the viewer folder looks: template files, pictures, the
// property file and its side file, the page.
const std::vector<LocalEntry> kExport{
    folder("images"),
    folder("images/phases"),
    file("images/phases/_C_001.jpg", 1000),
    file("images/phases/_C_002.jpg", 2000),
    file("0611044516.phases.json", 30),
    file("0611044516.prop", 40),
    file("index.html", 50),
    file("lumaplay.js", 60),
};

// The server's copy of kExport after a complete upload.
RemoteTree uploaded() {
    // root is the entry for the upload folder itself. Every file matches kExport in size and has
    // no time.
    RemoteTree remote;
    remote.root = remoteFolder("comic");
    remote.folders[""] = {remoteFolder("images"), remoteFile("0611044516.phases.json", 30),
                          remoteFile("0611044516.prop", 40), remoteFile("index.html", 50),
                          remoteFile("lumaplay.js", 60)};
    remote.folders["images"] = {remoteFolder("phases")};
    remote.folders["images/phases"] = {remoteFile("_C_001.jpg", 1000), remoteFile("_C_002.jpg", 2000)};
    return remote;
}

TEST(SyncPlan, AFirstUploadMakesEveryFolderAndSendsPicturesThenPropertiesThenThePage) {
    // An empty RemoteTree has no root, so even the upload folder "" must be made, parents before
    // children.
    const SyncPlan plan = planSync(kExport, RemoteTree{}, false);
    EXPECT_EQ(plan.makeFolders, (QStringList{"", "images", "images/phases"}));
    EXPECT_EQ(sentPaths(plan),
              (QStringList{"images/phases/_C_001.jpg", "images/phases/_C_002.jpg", "lumaplay.js",
                           "0611044516.phases.json", "0611044516.prop", "index.html"}));
    EXPECT_EQ(plan.unchanged, 0);
    // Nothing exists on the server yet, so there is no file to overwrite and no part to continue.
    for (const SyncSend& s : plan.sends) {
        EXPECT_FALSE(s.targetExists);
        EXPECT_EQ(s.resumeFrom, 0);
    }
    // foldersToList asks for nothing when the root is missing, even when deleting is asked for.
    EXPECT_TRUE(foldersToList(kExport, RemoteTree{}, true).isEmpty()) << "nothing to list on an empty server";
}

TEST(SyncPlan, FoldersAreListedOnceEachAndOnlyWhenTheyExist) {
    RemoteTree remote;
    remote.root = remoteFolder("comic");
    // Only the root is known to exist, so it is the only folder to list.
    EXPECT_EQ(foldersToList(kExport, remote, false), QStringList{""});
    remote.folders[""] = {remoteFolder("images"), remoteFolder("old"), remoteFile(".htaccess", 10)};
    // Once the root is listed, only its subfolders that the export also has are listed, unless
    // deleting is on, which adds old as well.
    EXPECT_EQ(foldersToList(kExport, remote, false), QStringList{"images"});
    EXPECT_EQ(foldersToList(kExport, remote, true), (QStringList{"images", "old"}))
        << "deleting needs to know what a removed folder holds";
    remote.folders["images"] = {};
    // The root and images are both listed now, and images holds no phases, so nothing is left to
    // list.
    EXPECT_EQ(foldersToList(kExport, remote, false), QStringList{}) << "images/phases does not exist yet";
}

TEST(SyncPlan, TheSameUploadAgainSendsNothing) {
    const SyncPlan plan = planSync(kExport, uploaded(), true);
    EXPECT_TRUE(plan.makeFolders.isEmpty());
    EXPECT_TRUE(plan.sends.empty());
    // Only the six files are counted, not the two folders.
    EXPECT_EQ(plan.unchanged, 6);
    EXPECT_TRUE(plan.deleteFiles.isEmpty());
    EXPECT_TRUE(plan.removeFolders.isEmpty());
}

TEST(SyncPlan, AFileIsSentWhenItsSizeDiffersOrTheServersCopyIsOlder) {
    struct Case {
        const char* what;
        RemoteEntry remote;
        bool sent;
    };
    // Same size with an unknown or equal-or-newer remote time means no send. A different size or
    // an older remote time means a send. A link entry is sent no matter what its size is.
    const Case cases[] = {
        {"same size, no time", remoteFile("index.html", 50), false},
        {"other size", remoteFile("index.html", 51), true},
        {"same size, the server's copy older", remoteFile("index.html", 50, kExported.addSecs(-1)), true},
        {"same size, the server's copy as old", remoteFile("index.html", 50, kExported), false},
        {"same size, the server's copy newer", remoteFile("index.html", 50, kExported.addSecs(60)), false},
        {"a link of that name", {"index.html", Kind::Link, 50, {}}, true},
    };
    for (const Case& c : cases) {
        RemoteTree remote;
        remote.root = remoteFolder("comic");
        remote.folders[""] = {c.remote};
        const SyncPlan plan = planSync({file("index.html", 50)}, remote, false);
        EXPECT_EQ(plan.sends.size(), c.sent ? 1u : 0u) << c.what;
        if (c.sent) {
            // In every sent case something already sits under the name, a link included.
            EXPECT_TRUE(plan.sends[0].targetExists) << c.what;
        }
    }
}

TEST(SyncPlan, AnInterruptedUploadResumesOnlyFromAPartThatCanBeTheFilesStart) {
    struct Case {
        const char* what;
        RemoteEntry part;
        qint64 resumeFrom;
    };
    const QString part = partName("_C_001.jpg");
    // A part is resumed only if its size is above 0 and at most the file's size, and its time,
    // when known, is not earlier than the file's. For example, a 400-byte part against the
    // 1000-byte file resumes at 400, while a 1200-byte part starts over at 0.
    const Case cases[] = {
        {"a shorter part", remoteFile(part, 400), 400},
        {"a complete part, only the rename missing", remoteFile(part, 1000), 1000},
        {"a longer part", remoteFile(part, 1200), 0},
        {"an empty part", remoteFile(part, 0), 0},
        {"a part written before the file changed", remoteFile(part, 400, kExported.addSecs(-5)), 0},
        {"a part written after the file changed", remoteFile(part, 400, kExported.addSecs(5)), 400},
        {"a folder of the part's name", remoteFolder(part), 0},
    };
    for (const Case& c : cases) {
        RemoteTree remote;
        remote.root = remoteFolder("comic");
        remote.folders[""] = {c.part};
        const SyncPlan plan = planSync({file("_C_001.jpg", 1000)}, remote, false);
        ASSERT_EQ(plan.sends.size(), 1u) << c.what;
        EXPECT_EQ(plan.sends[0].resumeFrom, c.resumeFrom) << c.what;
        // partExists follows the part's kind, not whether its bytes are reused, so a longer, empty
        // or stale part is still reported as present.
        EXPECT_EQ(plan.sends[0].partExists, c.part.kind == Kind::File) << c.what;
    }
    EXPECT_EQ(part, "._C_001.jpg.part");
}

TEST(SyncPlan, TimesAreAskedForOnlyForSameSizePropertyFilesAndPagesWithoutOne) {
    RemoteTree remote = uploaded();
    // uploaded() leaves every remote time empty. Only the property file, its side file and the
    // page, with equal sizes, need times. Pictures and lumaplay.js are judged by size alone.
    EXPECT_EQ(filesNeedingTimes(kExport, remote),
              (QStringList{"0611044516.phases.json", "0611044516.prop", "index.html"}))
        << "pictures and other files go by their size";
    // Index 2 of the root listing is 0611044516.prop, and index 3 is index.html.
    remote.folders[""][2].modified = kExported;  // the property file's time is known
    remote.folders[""][3].size = 49;             // the page differs in size
    EXPECT_EQ(filesNeedingTimes(kExport, remote), QStringList{"0611044516.phases.json"});
    EXPECT_TRUE(filesNeedingTimes(kExport, RemoteTree{}).isEmpty());
}

TEST(SyncPlan, AWrongKindOfEntryWhereTheExportNeedsANameIsAConflict) {
    RemoteTree fileAsRoot;
    fileAsRoot.root = remoteFile("comic", 10);
    // The root itself is a file, so the conflict is at path "".
    const SyncPlan root = planSync(kExport, fileAsRoot, false);
    ASSERT_TRUE(root.conflict);
    EXPECT_EQ(root.conflict->path, "");
    EXPECT_FALSE(root.conflict->remoteIsFolder);

    RemoteTree remote = uploaded();
    // A file named phases stands where the folder images/phases must go.
    remote.folders["images"] = {remoteFile("phases", 3)};
    const SyncPlan sub = planSync(kExport, remote, false);
    ASSERT_TRUE(sub.conflict);
    EXPECT_EQ(sub.conflict->path, "images/phases");
    EXPECT_FALSE(sub.conflict->remoteIsFolder);
    EXPECT_TRUE(sub.sends.empty()) << "nothing is sent into a tree that cannot hold it";

    remote = uploaded();
    remote.folders[""].push_back(remoteFolder("extra.txt"));
    // The opposite case: a folder stands where a local file goes.
    const SyncPlan folderAsFile = planSync({file("extra.txt", 1)}, remote, false);
    ASSERT_TRUE(folderAsFile.conflict);
    EXPECT_TRUE(folderAsFile.conflict->remoteIsFolder);
}

TEST(SyncPlan, DeletingRemovesWhatTheExportNoLongerHasButNeverHiddenEntriesOfOthers) {
    RemoteTree remote = uploaded();
    // Adds entries the export lacks: a file, two hidden files, a stale part, two folders, and a
    // hidden folder.
    remote.folders[""].insert(remote.folders[""].end(),
                              {remoteFile("old.prop", 5), remoteFile(".htaccess", 9), remoteFolder("old"),
                               remoteFolder("kept"), remoteFile(".stale.jpg.part", 3), remoteFolder(".git")});
    remote.folders["old"] = {remoteFile("a.jpg", 1), remoteFolder("deeper")};
    remote.folders["old/deeper"] = {remoteFile("b.jpg", 1)};
    remote.folders["kept"] = {remoteFile(".htaccess", 4), remoteFile("c.jpg", 1)};
    remote.folders["images/phases"].push_back(remoteFile("_C_003.jpg", 3));

    EXPECT_TRUE(planSync(kExport, remote, false).deleteFiles.isEmpty()) << "only when asked";
    const SyncPlan plan = planSync(kExport, remote, true);
    // Sorted copy, because only membership is checked here.
    QStringList deleted = plan.deleteFiles;
    deleted.sort();
    // Hidden .htaccess files and .git stay. The stale part is deleted. Files in folders that will
    // be removed are listed by their full paths.
    EXPECT_EQ(deleted, (QStringList{".stale.jpg.part", "images/phases/_C_003.jpg", "kept/c.jpg", "old.prop",
                                    "old/a.jpg", "old/deeper/b.jpg"}));
    // kept loses c.jpg but still holds its .htaccess, so it is not removed.
    EXPECT_EQ(plan.removeFolders, (QStringList{"old/deeper", "old"}))
        << "deepest first; kept keeps .htaccess";
}

TEST(SyncPlan, ThePartOfAFileBeingSentIsNotDeleted) {
    RemoteTree remote = uploaded();
    // The 700-byte part of the 2000-byte _C_002.jpg has no time, so it is resumed. It must not
    // also be deleted as a leftover.
    remote.folders["images/phases"] = {remoteFile("_C_001.jpg", 1000), remoteFile("._C_002.jpg.part", 700)};
    const SyncPlan plan = planSync(kExport, remote, true);
    ASSERT_EQ(sentPaths(plan), QStringList{"images/phases/_C_002.jpg"});
    EXPECT_EQ(plan.sends[0].resumeFrom, 700);
    EXPECT_TRUE(plan.deleteFiles.isEmpty());
}

}  // namespace
