/*
 * These tests cover EditorFolder, which gives each editor a private folder with mode 0700 inside
 * "_Ovrint-<uid>/" under a temporary root. When the object is destroyed, everything in the folder
 * is removed without following links. Creating a folder also removes the folders of editors that
 * no longer run, unless a kept path lies in them, and it leaves alone a folder that has no lock
 * yet. OtherEditor starts a helper process that makes a folder and waits. Killing that process
 * leaves the folder behind the way a crash would.
 */
#include "core/project/editor_folder.h"

#include "support/jpeg_files.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QString workingFolderIn(const TempDir& root) {
    // The working folder is named with the user id and ends with "/", so a startsWith check shows
    // a folder lies inside it.
    return root.path() + QStringLiteral("/_Ovrint-%1/").arg(::getuid());
}

int modeOf(const QString& path) {
    // lstat reads the entry itself without following a link, and the 07777 mask keeps the
    // permission bits together with the setuid, setgid and sticky bits.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return static_cast<int>(st.st_mode & 07777);
}

std::shared_ptr<EditorFolder> made(const QString& tempRoot, const QStringList& keep = QStringList()) {
    auto folder = EditorFolder::create(tempRoot, keep);
    EXPECT_TRUE(folder.ok()) << folder.error().toStdString();
    // On failure the error is recorded and a null pointer is returned, so callers must assert
    // before they use it.
    return folder.ok() ? folder.value() : nullptr;
}

// An editor in a process of its own, holding its folder until it is killed.
class OtherEditor {
public:
    explicit OtherEditor(const QString& tempRoot) {
        // EDITOR_FOLDER_HOLDER is a string macro naming the helper executable, and it is given the
        // temporary root as its only argument.
        process_.start(QStringLiteral(EDITOR_FOLDER_HOLDER), {tempRoot});
        // The loop waits until a whole line has arrived, up to 10 s for each read. If it times
        // out, folder_ stays empty and the callers' startsWith checks fail.
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        folder_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    // The destructor kills the helper, so no helper process outlives its test.
    ~OtherEditor() { kill(); }
    OtherEditor(const OtherEditor&) = delete;
    OtherEditor& operator=(const OtherEditor&) = delete;

    [[nodiscard]] const QString& folder() const { return folder_; }
    // SIGKILL: the editor ends without cleaning up, as in a crash.
    void kill() {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
    QString folder_;
};

TEST(EditorFolder, EachEditorGetsAPrivateFolderOfItsOwnInTheWorkingFolder) {
    TempDir root;
    const auto first = made(root.path());
    const auto second = made(root.path());
    ASSERT_TRUE(first && second);
    for (const auto& folder : {first, second}) {
        EXPECT_TRUE(folder->path().startsWith(workingFolderIn(root))) << folder->path().toStdString();
        EXPECT_TRUE(folder->path().endsWith(u'/'));
        EXPECT_TRUE(QFileInfo(folder->path()).isDir());
        EXPECT_EQ(modeOf(folder->path()), 0700);
    }
    // Making the second did not take the first for a dead editor's.
    EXPECT_NE(first->path(), second->path());
    EXPECT_TRUE(QFileInfo(first->path()).isDir());

    const auto a = first->newSubfolder();
    const auto b = first->newSubfolder();
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_NE(a.value(), b.value());
    for (const QString& sub : {a.value(), b.value()}) {
        EXPECT_TRUE(sub.startsWith(first->path()) && sub.endsWith(u'/')) << sub.toStdString();
        EXPECT_TRUE(QDir(sub).isEmpty());
    }
}

TEST(EditorFolder, ItsEndRemovesEverythingInItButNothingALinkPointsTo) {
    TempDir root;
    TempDir elsewhere;
    const QString target = elsewhere.write("target.jpg", "keep me");
    auto folder = made(root.path());
    ASSERT_TRUE(folder);
    const QString path = folder->path();
    const auto sub = folder->newSubfolder();
    ASSERT_TRUE(sub.ok());
    writeJpeg(sub.value() + "_C_001.jpg", 8, 8);
    QFile(path + ".hidden").open(QIODevice::WriteOnly);
    // Links inside the folder point at a file and a folder elsewhere. Removal must delete the
    // links and leave their targets alone.
    ASSERT_TRUE(QFile::link(target, path + "link.jpg"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), sub.value() + "linked-folder"));

    folder.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
    // Only the editor's own folder goes; the shared working folder above it stays.
    EXPECT_TRUE(QFileInfo(workingFolderIn(root)).isDir());
    EXPECT_EQ(readAll(target), QByteArray("keep me"));
}

TEST(EditorFolder, FoldersOfEditorsThatNoLongerRunGoUnlessKept) {
    enum class Keep { Nothing, TheFolder, AnImageInIt };
    struct Case {
        const char* what;
        bool killed;
        Keep keep;
        bool removed;
    };
    // A killed editor's folder is removed unless the folder itself, or an image inside it, is on
    // the keep list. A running editor's folder always stays.
    const Case cases[] = {
        {"killed editor", true, Keep::Nothing, true},
        {"killed editor, folder kept", true, Keep::TheFolder, false},
        {"killed editor, an image kept", true, Keep::AnImageInIt, false},
        {"running editor", false, Keep::Nothing, false},
    };
    for (const Case& c : cases) {
        TempDir root;
        OtherEditor other(root.path());
        ASSERT_TRUE(other.folder().startsWith(workingFolderIn(root))) << c.what;
        ASSERT_TRUE(QDir().mkpath(other.folder() + "open-1")) << c.what;
        const QString image = writeJpeg(other.folder() + "open-1/_C_001.jpg", 8, 8);
        const QByteArray bytes = readAll(image);
        ASSERT_FALSE(bytes.isEmpty()) << c.what;
        // The kill happens before this editor's folder is made, so create() finds a dead editor's
        // folder.
        if (c.killed) other.kill();

        QStringList keep;
        if (c.keep == Keep::TheFolder) keep << other.folder();
        if (c.keep == Keep::AnImageInIt) keep << image;
        const auto mine = made(root.path(), keep);
        EXPECT_EQ(QFileInfo::exists(other.folder()), !c.removed) << c.what;
        if (!c.removed) {
            EXPECT_EQ(readAll(image), bytes) << c.what;
        }
        ASSERT_TRUE(mine) << c.what;
        EXPECT_TRUE(QFileInfo(mine->path()).isDir()) << c.what;
    }
}

TEST(EditorFolder, AFolderWithNoLockYetIsOneBeingMadeAndStays) {
    TempDir root;
    // A folder made by hand has no lock inside it, so it looks like one that another editor is
    // still setting up.
    const QString young = workingFolderIn(root) + "editor-young1";
    ASSERT_TRUE(QDir().mkpath(young));
    const auto mine = made(root.path());
    EXPECT_TRUE(QFileInfo(young).isDir());
}

TEST(EditorFolder, AnUnsafeWorkingFolderIsRefusedWithAMessage) {
    TempDir root;
    TempDir elsewhere;
    // chopped(1) drops the trailing "/", so the link takes the working folder's own name and
    // points elsewhere.
    ASSERT_TRUE(QFile::link(elsewhere.path(), workingFolderIn(root).chopped(1)));
    const auto refused = EditorFolder::create(root.path());
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains(QStringLiteral("シンボリックリンク")))
        << refused.error().toStdString();
    // Nothing may be created through the link.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

}  // namespace
