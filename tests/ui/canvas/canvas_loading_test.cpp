/*
 * Tests how WorkCanvas loads a page picture from the Open dialog, from drops on the viewport or
 * the surface, and from the stored image path. Each test scripts a ScriptedPrompter, acts on the
 * canvas, then checks what the prompter recorded, the working page and the surface size. A drop on
 * a page that already has an image only opens the pop-up menu; the choice takes effect once an
 * action is triggered, the menu is hidden and queued events are settled, in that order. A bad file
 * must leave the page as it was and show LoadFailedMessage.
 */
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>

#include "canvas_fixture.h"

namespace {

using CanvasLoading = CanvasTest;

TEST_F(CanvasLoading, OpenDialogAsksForJpegFilesAndCancelChangesNothing) {
    // true asks for a new page; with no fileNames queued, the dialog answers an empty name, which
    // is the Cancel case.
    canvas.LoadPictureWithCD(true);
    EXPECT_EQ(prompter.fileDialogs, 1);
    EXPECT_EQ(prompter.prompts.last(), QStringLiteral("JPEGファイル (*.jpg;*.jpeg)|*.jpg;*.jpeg"));
    EXPECT_EQ(work.workingPage.directionCount, 0);
    EXPECT_TRUE(work.workingPage.imagePath.isEmpty());
}

TEST_F(CanvasLoading, NewPageFromTheDialogIsNumberedAfterTheStoredPages) {
    // Three stored pages, so the new one becomes page 4 and is announced once through
    // currentPageChanged.
    work.pages.resize(3);
    work.pageCount = 3;
    QSignalSpy shown(&session, &Session::currentPageChanged);
    prompter.fileNames.push_back(jpeg("page.jpg", 64, 48));
    canvas.LoadPictureWithCD(true);
    EXPECT_EQ(work.currentPage, 4);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.front().front().toInt(), 4);
    EXPECT_EQ(work.workingPage.directionCount, 2);
    EXPECT_EQ(work.workingPage.imagePath, dir.file("page.jpg"));
    EXPECT_EQ(canvas.surface().size(), QSize(64, 48));
    EXPECT_EQ(canvas.surface().pos(), QPoint(0, 0));
    // Busy while the picture is decoded and scaled; over once it shows.
    EXPECT_GE(prompter.busySpans, 1);
    // A depth of 0 means each busy(true) was matched by a busy(false).
    EXPECT_EQ(prompter.busyDepth, 0);
}

TEST_F(CanvasLoading, ReplaceKeepsTheDirections) {
    pageWithRegion(jpeg("first.jpg", 64, 48));
    const WorkingPage before = work.workingPage;
    // A page number the replace must leave alone, without any currentPageChanged.
    work.currentPage = 7;
    QSignalSpy shown(&session, &Session::currentPageChanged);
    prompter.fileNames.push_back(jpeg("second.jpg", 80, 60));
    canvas.LoadPictureWithCD(false);
    EXPECT_EQ(work.workingPage.directions, before.directions);
    EXPECT_EQ(work.workingPage.imagePath, dir.file("second.jpg"));
    EXPECT_EQ(work.currentPage, 7);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(canvas.surface().size(), QSize(80, 60));
}

TEST_F(CanvasLoading, FirstImageStartsANewPageWhateverTheMode) {
    // A nonzero mode is passed, yet a page with no image is still started fresh as page 1.
    canvas.SetPicLoad(jpeg("page.jpg", 64, 48), 1);
    EXPECT_EQ(work.workingPage.directionCount, 2);
    EXPECT_EQ(work.currentPage, 1);
}

TEST_F(CanvasLoading, DroppedUpperCaseJpegNameIsAccepted) {
    // The name check ignores case, so .JPEG passes.
    const QString path = jpeg("photo.JPEG", 64, 48);
    drop(canvas.viewport(), {path});
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(work.workingPage.imagePath, path);
    EXPECT_EQ(work.workingPage.directionCount, 2);
}

TEST_F(CanvasLoading, DropOnTheSurfaceWorksToo) {
    const QString path = jpeg("photo.jpg", 64, 48);
    // The JPEG comes first in the list; the PNG after it does not stop it from loading.
    drop(canvas.surface(), {path, dir.file("ignored.png")});
    EXPECT_EQ(work.workingPage.imagePath, path);
}

TEST_F(CanvasLoading, DroppedPngIsRefusedByName) {
    // A real PNG: the refusal happens by name, before any decoding.
    QImage(10, 10, QImage::Format_RGB32).save(dir.file("photo.png"));
    drop(canvas.viewport(), {dir.file("photo.png")});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("'JPG'ファイルをドラッグしてください。"));
    EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::Ok);
    EXPECT_TRUE(work.workingPage.imagePath.isEmpty());
}

TEST_F(CanvasLoading, DroppedFolderIsRefused) {
    pageWithRegion(jpeg("page.jpg", 64, 48));
    const WorkingPage before = work.workingPage;
    ASSERT_TRUE(QDir(dir.path()).mkdir("pages"));
    drop(canvas.viewport(), {dir.file("pages")});
    // This name passes the name check and opens the menu, so the refusal can only come from the
    // load.
    ASSERT_TRUE(QDir(dir.path()).mkdir("scans.jpg"));  // a folder with a picture's name
    drop(canvas.viewport(), {dir.file("scans.jpg")});
    // Entry 0 asks for a new page; hiding and settling let the queued answer run.
    canvas.popupMenu().actions()[0]->trigger();
    canvas.popupMenu().hide();
    settle();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text, WorkCanvas::DropJpegMessage);
    EXPECT_EQ(prompter.messages[1].text, WorkCanvas::LoadFailedMessage);
    EXPECT_FALSE(prompter.messages[1].title.isEmpty());
    // The failure shows after the busy span has ended.
    EXPECT_FALSE(prompter.messages[1].whileBusy);
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_EQ(work.workingPage, before);
}

TEST_F(CanvasLoading, DroppedNameThatNoLongerExistsIsRefused) {
    // The file was never written, and a name that does not exist is refused like a file that is
    // not a JPEG.
    drop(canvas.viewport(), {dir.file("vanished.jpg")});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, WorkCanvas::DropJpegMessage);
}

// A drop on a page that has an image asks with the pop-up menu.
class PopupChoice : public CanvasTest {
protected:
    // Each test starts with the menu open over the page of first.jpg and its region.
    void SetUp() override {
        pageWithRegion(jpeg("first.jpg", 64, 48));
        before = work.workingPage;
        second = jpeg("second.jpg", 80, 60);
        drop(canvas.viewport(), {second});
        ASSERT_TRUE(canvas.popupMenu().isVisible());
        ASSERT_EQ(work.workingPage, before);  // nothing happens until the menu answers
    }
    void choose(int entry) {
        // A negative entry triggers nothing, which acts as dismissing the menu; hiding and
        // settling follow either way so any queued answer runs.
        if (entry >= 0) canvas.popupMenu().actions()[entry]->trigger();
        canvas.popupMenu().hide();
        settle();
    }
    WorkingPage before;
    QString second;
};

TEST_F(PopupChoice, DismissingChangesNothing) {
    choose(-1);
    EXPECT_EQ(work.workingPage, before);
    EXPECT_EQ(canvas.surface().size(), QSize(64, 48));
}

TEST_F(PopupChoice, CancelChangesNothing) {
    // The menu layout: 0 new page, 1 replace, 2 separator, 3 cancel.
    EXPECT_EQ(canvas.popupMenu().actions()[3]->text(), QStringLiteral("キャンセル"));
    EXPECT_TRUE(canvas.popupMenu().actions()[2]->isSeparator());
    choose(3);
    EXPECT_EQ(work.workingPage, before);
}

TEST_F(PopupChoice, ReplaceKeepsTheDirections) {
    EXPECT_EQ(canvas.popupMenu().actions()[1]->text(), QStringLiteral("差し替え"));
    choose(1);
    EXPECT_EQ(work.workingPage.directions, before.directions);
    EXPECT_EQ(work.workingPage.imagePath, second);
    EXPECT_EQ(canvas.surface().size(), QSize(80, 60));
}

TEST_F(PopupChoice, NewPageResetsTheWorkingPage) {
    EXPECT_EQ(canvas.popupMenu().actions()[0]->text(), QStringLiteral("新規ページ"));
    // A new page rebuilds the working page, signalled once through workingPageChanged.
    QSignalSpy rebuilt(&session, &Session::workingPageChanged);
    choose(0);
    EXPECT_EQ(work.workingPage.directionCount, 2);
    EXPECT_EQ(work.workingPage.imagePath, second);
    EXPECT_EQ(rebuilt.count(), 1);
}

TEST_F(PopupChoice, FileDeletedBetweenDropAndLoad) {
    // The file is removed after the drop was accepted, so only the load itself can notice.
    ASSERT_TRUE(QFile::remove(second));
    choose(0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, WorkCanvas::LoadFailedMessage);
    EXPECT_FALSE(prompter.messages[0].title.isEmpty());
    EXPECT_EQ(work.workingPage, before);
}

// Files that are not readable page images, chosen in the Open dialog or dropped.
struct BadFile {
    std::string name;
    // Builds the bad bytes, some from a good JPEG, so that a file can be only partly damaged.
    std::function<QByteArray(const QByteArray& goodJpeg)> bytes;
};

// gtest uses this to print the parameter, so failures show its name rather than raw bytes.
void PrintTo(const BadFile& file, std::ostream* os) {
    *os << file.name;
}

class BadInput : public CanvasTest, public ::testing::WithParamInterface<BadFile> {
protected:
    QString badFile() {
        const QByteArray good = readAll(jpeg("good.jpg", 320, 240));
        // Always saved as bad.jpg, so the name passes and only the content can fail.
        return dir.write("bad.jpg", GetParam().bytes(good));
    }
    void expectFailureAndNothingChanged(const WorkingPage& before) {
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, WorkCanvas::LoadFailedMessage);
        EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::Ok);
        EXPECT_FALSE(prompter.messages[0].title.isEmpty());
        EXPECT_EQ(work.workingPage, before);
        // The surface keeps the 64 x 48 size of the page loaded before.
        EXPECT_EQ(canvas.surface().size(), QSize(64, 48));
    }
};

TEST_P(BadInput, FromTheOpenDialog) {
    pageWithRegion(jpeg("page.jpg", 64, 48));
    const WorkingPage before = work.workingPage;
    prompter.fileNames.push_back(badFile());
    canvas.LoadPictureWithCD(true);
    expectFailureAndNothingChanged(before);
}

TEST_P(BadInput, Dropped) {
    pageWithRegion(jpeg("page.jpg", 64, 48));
    const WorkingPage before = work.workingPage;
    drop(canvas.viewport(), {badFile()});
    // Entry 1 replaces and keeps the directions, so a failed load must leave the page exactly
    // equal to before.
    canvas.popupMenu().actions()[1]->trigger();
    canvas.popupMenu().hide();
    settle();
    expectFailureAndNothingChanged(before);
}

TEST_P(BadInput, DroppedOnAnEmptyPage) {
    // With no image yet there is no menu, so the drop loads at once and fails.
    drop(canvas.viewport(), {badFile()});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, WorkCanvas::LoadFailedMessage);
    EXPECT_EQ(work.workingPage.directionCount, 0);
    EXPECT_TRUE(work.workingPage.imagePath.isEmpty());
}

// Each case is named after its parameter, for example Files/BadInput.Dropped/EmptyFile; the
// truncated file keeps two thirds of a good JPEG, and the last case is a good file whose header
// claims 60000 x 60000.
INSTANTIATE_TEST_SUITE_P(
    Files, BadInput,
    ::testing::Values(
        BadFile{"NotAJpeg", [](const QByteArray&) { return QByteArray("GIF? no, plain text\r\n"); }},
        BadFile{"EmptyFile", [](const QByteArray&) { return QByteArray(); }},
        BadFile{"TruncatedJpeg", [](const QByteArray& good) { return good.left(good.size() * 2 / 3); }},
        BadFile{"HeaderClaims60000x60000",
                [](const QByteArray& good) { return withFrameSize(good, 60000, 60000); }}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

TEST_F(CanvasLoading, ShowPageImageOfAMissingFileSaysSo) {
    canvas.SetPicLoad(jpeg("page.jpg", 64, 48), 0);
    // A good picture is loaded first, then the path is pointed at a file that does not exist.
    work.workingPage.imagePath = dir.file("missing.jpg");
    canvas.showPageImage();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("ファイルが存在しません\r\r") + dir.file("missing.jpg"));
    EXPECT_EQ(prompter.messages[0].icon, Prompter::Icon::Information);
    // The old picture is dropped while the path is kept as it was.
    EXPECT_TRUE(canvas.surface().pagePicture().isNull());
    EXPECT_EQ(work.workingPage.imagePath, dir.file("missing.jpg"));
}

TEST_F(CanvasLoading, ShowPageImageSizesTheSurfaceToThePicture) {
    work.workingPage.imagePath = jpeg("page.jpg", 120, 90);
    // Moved away first, so the test sees showPageImage put it back at (0, 0).
    canvas.surface().move(40, 40);
    canvas.showPageImage();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(canvas.surface().size(), QSize(120, 90));
    EXPECT_EQ(canvas.surface().pos(), QPoint(0, 0));
    EXPECT_EQ(canvas.surface().pagePicture().size(), QSize(120, 90));
}

}  // namespace
