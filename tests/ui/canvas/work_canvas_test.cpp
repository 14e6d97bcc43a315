/*
 * Checks the work canvas's own rules: zoom conversions that round halves to even, pointer
 * positions reaching the tools in image pixels, layout and scroll bars for pages smaller or taller
 * than the 500×400 viewport, stored regions in blue against the red feedback of a drag in
 * progress, and captures for a banner. The colour helpers test ranges because the pages are JPEGs.
 * persistentArea reads the stored layers and surfacePixel what is on screen, so a pixel red on
 * screen but white in the stored layers is feedback.
 */
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>

#include "canvas_fixture.h"
#include "core/geometry/outline.h"

namespace {

bool isBlue(QRgb c) {
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}
bool isRed(QRgb c) {
    return qRed(c) > 200 && qBlue(c) < 60 && qGreen(c) < 60;
}
bool isWhite(QRgb c) {
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
}

using WorkCanvasTest = CanvasTest;

// ZtoP multiplies by ZHi and rounds half to even: 3×0.5 = 1.5 becomes 2 and 3×1.5 = 4.5 becomes 4;
// PtoZ divides without rounding, 101/2 = 50.5.
TEST_F(WorkCanvasTest, ZoomConversionsRoundHalvesToEven) {
    canvas.ZHi = 2.0f;
    EXPECT_EQ(canvas.ZtoP(3), 6);
    EXPECT_FLOAT_EQ(canvas.PtoZ(101), 50.5f);
    canvas.ZHi = 0.5f;
    EXPECT_EQ(canvas.ZtoP(3), 2);
    canvas.ZHi = 1.5f;
    EXPECT_EQ(canvas.ZtoP(3), 4);
}

// At zoom 2 the press at surface (101,51) is image (50.5,25.5), rounded half to even to (50,26),
// and the release at (201,101) gives (100,50). The drag adds a closed five-point rectangle and
// announces workingPageChanged once, on release, not while moving.
TEST_F(WorkCanvasTest, PressReachesTheToolsInImagePixelsAndAReleaseThatChangedThePageAnnouncesIt) {
    canvas.SetPicLoad(jpeg("page.jpg", 400, 300), 0);
    canvas.setZoom(2.0f);
    QSignalSpy rebuilt(&session, &Session::workingPageChanged);
    press({101, 51});
    EXPECT_EQ(session.regionInput().editRegion().currentCopy().points->front(), (Point{50, 26}));
    moveHeld({150, 80}, Qt::LeftButton);
    EXPECT_EQ(rebuilt.count(), 0);
    release({201, 101});
    EXPECT_EQ(rebuilt.count(), 1);
    ASSERT_EQ(work.workingPage.directionCount, 3);
    EXPECT_EQ(*work.workingPage.directions[2].points,
              (std::vector<Point>{{50, 26}, {100, 26}, {100, 50}, {50, 50}, {50, 26}}));
    release({0, 0}, Qt::RightButton);  // a release that changed nothing announces nothing
    EXPECT_EQ(rebuilt.count(), 1);
    // The top undo step is still the region's addition, so the right-button release pushed
    // nothing.
    EXPECT_EQ(session.undoStack().undoText(), "領域の追加");
}

// 200×100 in the 500×400 viewport is centred at ((500-200)/2, (400-100)/2) = (150,150) only once
// Form_Resize lays out; with both bars disabled a right drag moves the surface by the full
// (400,300), to (550,450), with no clamp.
TEST_F(WorkCanvasTest, SmallImageIsCentredByTheNextLayoutAndPansUnclamped) {
    canvas.SetPicLoad(jpeg("small.jpg", 200, 100), 0);
    EXPECT_EQ(canvas.surface().pos(), QPoint(0, 0));  // loading does not centre
    canvas.Form_Resize();
    EXPECT_EQ(canvas.surface().pos(), QPoint(150, 150));
    EXPECT_FALSE(canvas.horizontalBar().isEnabled());
    EXPECT_FALSE(canvas.verticalBar().isEnabled());

    press({10, 10}, Qt::RightButton);
    moveHeld({410, 310}, Qt::RightButton);
    EXPECT_EQ(canvas.surface().pos(), QPoint(550, 450));
}

// The range 0..1600 is 2000 less the viewport's 400, a page step is one viewport height, and the
// 300-wide page is centred at x 100.
TEST_F(WorkCanvasTest, TallImageScrollBarAndPanNumbers) {
    canvas.SetPicLoad(jpeg("tall.jpg", 300, 2000), 0);
    canvas.Form_Resize();
    const QScrollBar& v = canvas.verticalBar();
    EXPECT_TRUE(v.isEnabled());
    EXPECT_EQ(v.minimum(), 0);
    EXPECT_EQ(v.maximum(), 1600);
    EXPECT_EQ(v.singleStep(), 10);
    EXPECT_EQ(v.pageStep(), 400);
    EXPECT_FALSE(canvas.horizontalBar().isEnabled());
    EXPECT_EQ(canvas.surface().pos(), QPoint(100, 0));
    EXPECT_EQ(canvas.verticalBar().height(), 400);
    EXPECT_EQ(canvas.verticalBar().width(), WorkCanvas::ScrollBarThickness);
    EXPECT_EQ(canvas.horizontalBar().geometry(), QRect(0, 400, 500, 12));

    // The point under the pointer stays under it while within the clamps.
    press({100, 1000}, Qt::RightButton);
    moveHeld({100, 500}, Qt::RightButton);
    EXPECT_EQ(canvas.surface().pos(), QPoint(100, -500));
    EXPECT_EQ(v.value(), 500);
    // A drag past the end stops at -1600, the bar's maximum.
    moveHeld({100, -1000}, Qt::RightButton);
    EXPECT_EQ(canvas.surface().y(), -1600);
    EXPECT_EQ(v.value(), 1600);
    release({100, -1000}, Qt::RightButton);

    press({100, 1700}, Qt::RightButton);
    // Dragging down by 3300 from y 1700 stops at y 0.
    moveHeld({100, 5000}, Qt::RightButton);
    EXPECT_EQ(canvas.surface().y(), 0);
    EXPECT_EQ(canvas.surface().x(), 100);  // narrower than the viewport: never clamped
    release({100, 5000}, Qt::RightButton);

    // Setting the bar moves the surface to the negated value.
    canvas.verticalBar().setValue(300);
    EXPECT_EQ(canvas.surface().y(), -300);
}

// setZoom puts the surface back at the top whatever the scroll: 1.5 makes 450×3000, centred at x
// (500-450)/2 = 25, with a bar maximum of 3000-400 = 2600.
TEST_F(WorkCanvasTest, ZoomMenuGoesBackToTheTopLeftCorner) {
    canvas.SetPicLoad(jpeg("tall.jpg", 300, 2000), 0);
    canvas.Form_Resize();
    canvas.verticalBar().setValue(800);
    canvas.setZoom(1.5f);
    EXPECT_EQ(canvas.surface().size(), QSize(450, 3000));
    EXPECT_EQ(canvas.surface().pos(), QPoint(25, 0));
    EXPECT_EQ(canvas.verticalBar().value(), 0);
    EXPECT_EQ(canvas.verticalBar().maximum(), 2600);
}

// At zoom 2 the region's left edge, image x 10, is surface x 20 and blue in the stored layers,
// while (100,100) inside it stays white. A drag with tool 2 shows red only on screen and turns
// blue in both once released.
TEST_F(WorkCanvasTest, RegionsAreBlueAndFeedbackIsRedAndTransient) {
    canvas.SetPicLoad(jpeg("white.jpg", 200, 200), 0);
    work.workingPage.directions.push_back(Direction::region(RectToPolygon({10, 10}, {100, 100})));
    work.workingPage.directionCount = 3;
    canvas.setZoom(2.0f);
    canvas.surface().move(0, 0);
    EXPECT_TRUE(isBlue(canvas.surface().persistentArea({20, 100, 1, 1}).pixel(0, 0)));
    EXPECT_TRUE(isWhite(canvas.surface().persistentArea({100, 100, 1, 1}).pixel(0, 0)));

    session.setTool(2);
    press({300, 300});
    moveHeld({360, 360}, Qt::LeftButton);
    EXPECT_TRUE(isRed(surfacePixel({300, 330})));
    EXPECT_TRUE(isWhite(canvas.surface().persistentArea({300, 330, 1, 1}).pixel(0, 0)));
    release({360, 360});
    EXPECT_TRUE(isBlue(surfacePixel({300, 330})));
    EXPECT_TRUE(isBlue(canvas.surface().persistentArea({300, 330, 1, 1}).pixel(0, 0)));
}

// Tool 0 keeps each drawn segment red and leaves the closing edge at x 10 white until a right
// press closes the outline; four points plus the closing point give a pointCount of 5.
TEST_F(WorkCanvasTest, FreehandOutlineShowsEverySegmentWhileDrawn) {
    canvas.SetPicLoad(jpeg("white.jpg", 300, 300), 0);
    session.setTool(0);
    press({10, 10});
    moveHeld({100, 10}, Qt::LeftButton);
    moveHeld({100, 100}, Qt::LeftButton);
    moveHeld({10, 100}, Qt::LeftButton);
    EXPECT_TRUE(isRed(surfacePixel({55, 10})));
    EXPECT_TRUE(isRed(surfacePixel({100, 55})));
    EXPECT_TRUE(isRed(surfacePixel({55, 100})));
    EXPECT_TRUE(isWhite(surfacePixel({10, 55})));  // still open
    press({0, 0}, Qt::RightButton);                // closes and commits
    EXPECT_TRUE(isBlue(surfacePixel({10, 55})));
    EXPECT_EQ(work.workingPage.directions.back().pointCount, 5);
}

// With the file deleted, tool 8's hover feedback must still show the green page, so the picture
// shown comes from what SetPicLoad already loaded.
TEST_F(WorkCanvasTest, FeedbackNeverReadsThePageFile) {
    const QString path = jpeg("green.jpg", 300, 300, Qt::green);
    canvas.SetPicLoad(path, 0);
    ASSERT_TRUE(QFile::remove(path));
    session.setTool(8);
    moveHeld({150, 150}, Qt::NoButton);
    const QRgb page = surfacePixel({150, 150});
    EXPECT_GT(qGreen(page), 200);
    EXPECT_LT(qRed(page), 60);
}

// A redraw whose file is gone keeps the surface at the picture's size and shows no message.
TEST_F(WorkCanvasTest, RedrawOfAVanishedImageKeepsTheSurface) {
    const QString path = jpeg("gone.jpg", 300, 200);
    canvas.SetPicLoad(path, 0);
    ASSERT_TRUE(QFile::remove(path));
    canvas.RedrawWorkCanvas();
    EXPECT_EQ(canvas.surface().size(), QSize(300, 200));
    EXPECT_TRUE(prompter.messages.empty());
}

// At half zoom the enclosing outline is still in image pixels, (1,1) to (640,480) for a 640×480
// picture, added as one announced change.
TEST_F(WorkCanvasTest, EncloseWholeImageAtHalfZoom) {
    canvas.SetPicLoad(jpeg("page.jpg", 640, 480), 0);
    canvas.setZoom(0.5f);
    QSignalSpy rebuilt(&session, &Session::workingPageChanged);
    canvas.EncloseWholeImage();
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(*work.workingPage.directions.back().points,
              (std::vector<Point>{{1, 1}, {640, 1}, {640, 480}, {1, 480}, {1, 1}}));
}

// Keeps the last picture the region input sends it as a banner.
class BannerRecorder : public BannerTarget {
public:
    void setBannerPicture(const QImage& picture) override { last = picture; }
    QImage last;
};

// Tool 8 with 55 captures from the canvas on a press after a hover: the 80×60 picture of the red
// page is red at its centre, the tool returns to mode 0, and no region is added, so the count
// stays at 2.
TEST_F(WorkCanvasTest, BannerCaptureCopiesFromTheCanvas) {
    BannerRecorder banner;
    session.regionInput().setBannerTarget(&banner);
    canvas.SetPicLoad(jpeg("red.jpg", 400, 300, Qt::red), 0);
    session.setTool(8, 55);
    moveHeld({100, 100}, Qt::NoButton);
    press({100, 100});
    ASSERT_EQ(banner.last.size(), QSize(80, 60));
    EXPECT_TRUE(isRed(banner.last.pixel(40, 30)));
    EXPECT_EQ(session.tools().toolMode, 0);
    EXPECT_EQ(work.workingPage.directionCount, 2);
}

}  // namespace
