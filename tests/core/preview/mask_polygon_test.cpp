/*
 * Tests how preview masks are built and cut. buildMaskPolygons turns each phase's region outline
 * into one polygon that also runs round the picture frame, so even-odd filling blackens everything
 * outside the region, and it sets each phase's start from the earlier times. polygonOrientation
 * reports the winding of a point range, and clipPolygonToRect cuts a mask to a rectangle; the clip
 * is checked by rasterising both polygons with QPainter and comparing pixels.
 */
#include "core/preview/mask_polygon.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Leaves start unset so buildMaskPolygons fills it in.
std::vector<PreviewPhase> onePhase(std::vector<Point> region, std::int32_t time = 1000) {
    PreviewPhase phase;
    phase.time = time;
    phase.maskPoints = std::move(region);
    return {phase};
}

TEST(BuildMaskPolygons, SquareOnAnEightHundredBySixHundredPicture) {
    std::vector<PreviewPhase> phases = onePhase({{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}});
    buildMaskPolygons(phases, {800, 600});
    // The result begins at the first leftmost point (100,100), bridges left to x = 0 at the same
    // y, runs round the 800 by 600 frame, returns along the bridge and then traces the region; the
    // two coincident bridge edges contribute nothing under even-odd filling.
    const std::vector<Point> expected{{100, 100}, {0, 100},   {0, 0},     {800, 0},   {800, 600}, {0, 600},
                                      {0, 100},   {100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}};
    EXPECT_EQ(phases[0].maskPoints, expected);
}

TEST(BuildMaskPolygons, BridgesFromTheFirstLeftmostPointAndTurnsTheFrameWithTheRegion) {
    // Anticlockwise on screen; two points share the smallest x, the earlier (index 1) is taken.
    std::vector<PreviewPhase> phases = onePhase({{300, 50}, {100, 60}, {100, 300}, {400, 300}, {300, 50}});
    buildMaskPolygons(phases, {640, 480});
    // Points before the leftmost one stay in front, the leftmost point appears again after the
    // bridge returns, and here the frame is walked down from (0,60) first, anticlockwise on screen
    // like the region.
    const std::vector<Point> expected{{300, 50}, {100, 60}, {0, 60},   {0, 480},   {640, 480}, {640, 0},
                                      {0, 0},    {0, 60},   {100, 60}, {100, 300}, {400, 300}, {300, 50}};
    EXPECT_EQ(phases[0].maskPoints, expected);
}

TEST(BuildMaskPolygons, StartsAddUpTheEarlierTimes) {
    std::vector<PreviewPhase> phases(4);
    const std::int32_t times[] = {1000, 50, 0, 700};
    for (int i = 0; i < 4; ++i) {
        phases[i].time = times[i];
        phases[i].maskPoints = {{1, 1}, {5, 1}, {5, 5}};
    }
    // Each start is the sum of the earlier times: 0, 1000, 1000 + 50 = 1050, and 1050 + 0, so a
    // zero-time phase leaves the next start unchanged.
    buildMaskPolygons(phases, {10, 10});
    EXPECT_EQ(phases[0].start, 0);
    EXPECT_EQ(phases[1].start, 1000);
    EXPECT_EQ(phases[2].start, 1050);
    EXPECT_EQ(phases[3].start, 1050);
}

TEST(BuildMaskPolygons, APhaseWithoutPointsMasksTheWholePicture) {
    std::vector<PreviewPhase> phases = onePhase({});
    buildMaskPolygons(phases, {30, 20});
    // With no region the polygon is only the frame's four corners.
    EXPECT_EQ(phases[0].maskPoints, (std::vector<Point>{{0, 0}, {30, 0}, {30, 20}, {0, 20}}));
}

TEST(PolygonOrientation, ClockwiseOnScreenIsOne) {
    struct Case {
        const char* what;
        std::vector<Point> points;
        int expected;
    };
    const Case cases[] = {
        {"closed square, clockwise on screen",
         {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}},
         1},
        {"open square, clockwise", {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, 1},
        {"closed square, anticlockwise", {{100, 100}, {100, 200}, {200, 200}, {200, 100}, {100, 100}}, 2},
        {"triangle, anticlockwise", {{0, 0}, {0, 10}, {10, 10}}, 2},
        {"points on a line", {{0, 0}, {5, 5}, {10, 10}, {0, 0}}, 0},
        {"two points and the closing one", {{0, 0}, {5, 0}, {0, 0}}, 0},
        {"one point", {{3, 3}}, 0},
        {"far apart, no overflow",
         {{-2000000000, -2000000000},
          {2000000000, -2000000000},
          {2000000000, 2000000000},
          {-2000000000, 2000000000}},
         1},
    };
    // 1 means clockwise with y pointing down, 2 anticlockwise, and 0 for collinear points or too
    // few of them; a repeated closing point does not change the answer. In the far-apart case the
    // coordinate products exceed the int32 range, yet clockwise is still expected.
    for (const Case& c : cases)
        EXPECT_EQ(polygonOrientation(c.points, static_cast<int>(c.points.size()), 0), c.expected) << c.what;
}

TEST(PolygonOrientation, CountsFromTheFirstIndexGiven) {
    const std::vector<Point> points{{999, 999}, {0, 0}, {0, 10}, {10, 10}, {0, 0}};
    // The second argument is a count and the third the first index: from index 1, four points give
    // the anticlockwise triangle; from index 2 the fourth point would lie past the end, giving 0.
    EXPECT_EQ(polygonOrientation(points, 4, 1), 2);
    EXPECT_EQ(polygonOrientation(points, 4, 2), 0) << "past the end";
    EXPECT_EQ(polygonOrientation(points, 0, 0), 0);
}

// Fills `polygon` with the even-odd rule into a white image of `size`.
QImage filled(const QPolygonF& polygon, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    return image;
}

// Converts to QPolygonF so the mask can be drawn with QPainter.
QPolygonF toPolygon(const std::vector<Point>& points) {
    QPolygonF polygon;
    for (const Point& p : points) polygon << QPointF(p.x, p.y);
    return polygon;
}

TEST(ClipPolygonToRect, FillsTheSamePixelsInsideTheRectangle) {
    // A mask whose region is concave and leaves the view on two sides.
    std::vector<PreviewPhase> phases =
        onePhase({{60, 40}, {150, 30}, {170, 120}, {110, 80}, {90, 150}, {40, 130}, {60, 40}});
    buildMaskPolygons(phases, {200, 160});
    const QImage whole = filled(toPolygon(phases[0].maskPoints), {200, 160});

    for (const QRect view :
         {QRect(50, 20, 80, 70), QRect(0, 0, 200, 160), QRect(100, 90, 120, 100), QRect(5, 5, 30, 30)}) {
        // The cut rectangle is the view widened by 2 pixels on each side, and only pixels inside
        // the view that also lie in the image are compared; the view at (100,90) extends past the
        // image.
        const QRect cut = view.adjusted(-2, -2, 2, 2);
        const QImage clipped = filled(clipPolygonToRect(phases[0].maskPoints, cut), {200, 160});
        const QRect inside = view & whole.rect();
        EXPECT_EQ(clipped.copy(inside), whole.copy(inside)) << view.x() << "," << view.y();
    }
}

TEST(ClipPolygonToRect, KeepsOnlyWhatLiesInTheRectangle) {
    // A square covering the rectangle is cut to exactly its bounds, and a triangle wholly outside
    // gives an empty polygon.
    const QPolygonF cut = clipPolygonToRect({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, QRect(10, 20, 30, 40));
    EXPECT_EQ(cut.boundingRect(), QRectF(10, 20, 30, 40));
    EXPECT_TRUE(clipPolygonToRect({{0, 0}, {5, 0}, {5, 5}}, QRect(50, 50, 10, 10)).isEmpty());
}

}  // namespace
