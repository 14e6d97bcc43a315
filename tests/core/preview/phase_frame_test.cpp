#include "core/preview/phase_frame.h"

#include "core/preview/mask_polygon.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A page whose every pixel differs from its neighbours and from black.
QImage patternPage(QSize size) {
    QImage page(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            page.setPixel(x, y, qRgb(40 + x % 200, 40 + y % 200, 90 + (x + y) % 150));
    return page;
}

std::vector<Point> maskFor(std::vector<Point> region, QSize picture) {
    std::vector<PreviewPhase> phases(1);
    phases[0].maskPoints = std::move(region);
    buildMaskPolygons(phases, picture);
    return phases[0].maskPoints;
}

// What the work area shows when the mask is filled over the whole picture and
// the picture is placed at `topLeft`: the result the cut mask must give.
// (Outlines are left out: a line's pixels depend on where the rasteriser
// clips it, whichever polygon is drawn.)
QImage reference(const QImage& page, const std::vector<Point>& mask, QPoint topLeft, QSize area) {
    QImage picture = page.copy();
    {
        QPainter painter(&picture);
        QPolygonF polygon;
        for (const Point& p : mask) polygon << QPointF(p.x, p.y);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(polygon, Qt::OddEvenFill);
    }
    QImage shown(area, QImage::Format_RGB32);
    shown.fill(Qt::black);
    QPainter painter(&shown);
    painter.drawImage(topLeft, picture);
    return shown;
}

// Distance from `c` to the nearest edge of the closed polygon `points`.
double distanceToEdges(const std::vector<Point>& points, QPointF c) {
    double nearest = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF a(points[i].x, points[i].y);
        const QPointF b(points[(i + 1) % points.size()].x, points[(i + 1) % points.size()].y);
        const QPointF ab = b - a;
        const double length2 = QPointF::dotProduct(ab, ab);
        const double t = length2 == 0 ? 0 : std::clamp(QPointF::dotProduct(c - a, ab) / length2, 0.0, 1.0);
        const QPointF d = c - (a + t * ab);
        nearest = std::min(nearest, std::hypot(d.x(), d.y()));
    }
    return nearest;
}

// The images agree except, at most, at pixels whose centre lies on an edge
// of the mask: which side such a tie falls to depends on the rasteriser's
// rounding of where the edge was cut.
void expectSameBesideEdgeTies(const QImage& shown, const QImage& expected, const std::vector<Point>& mask,
                              QPoint topLeft) {
    ASSERT_EQ(shown.size(), expected.size());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == expected.pixel(x, y)) continue;
            const QPointF centre = QPointF(x + 0.5, y + 0.5) - QPointF(topLeft);
            EXPECT_LT(distanceToEdges(mask, centre), 1e-9) << "pixel " << x << "," << y;
        }
}

QImage rendered(const PhaseFrame& frame) {
    QImage shown(frame.areaSize(), QImage::Format_RGB32);
    shown.fill(Qt::red);
    QPainter painter(&shown);
    frame.render(painter, shown.rect());
    return shown;
}

// Black fill and background, no outline.
const CanvasColours fillOnly{Qt::transparent, Qt::black, Qt::black};

class PhaseFrameTest : public ::testing::Test {
protected:
    const QSize pageSize{300, 200};
    const QImage page = patternPage(pageSize);
    // Concave, and larger than the work area.
    const std::vector<Point> mask =
        maskFor({{60, 40}, {250, 30}, {270, 170}, {150, 90}, {110, 190}, {40, 150}, {60, 40}}, pageSize);
};

TEST_F(PhaseFrameTest, ShowsWhatMaskingTheWholePictureWouldShow) {
    for (const QPoint camera : {QPoint(80, 40), QPoint(0, 0), QPoint(200, 150), QPoint(-30, -20)}) {
        PhaseFrame frame(page, {120, 80}, fillOnly);
        frame.movePicture(-camera);
        frame.clearPicture();
        frame.fillMask(mask);
        expectSameBesideEdgeTies(rendered(frame), reference(page, mask, -camera, {120, 80}), mask, -camera);
    }
}

TEST_F(PhaseFrameTest, InsideTheRegionThePageShowsAndOutsideBlack) {
    PhaseFrame frame(page, {120, 80}, CanvasColours{});
    frame.movePicture({-100, -60});
    frame.fillMask(mask);
    const QImage shown = rendered(frame);
    EXPECT_EQ(shown.pixel(120 - 100, 70 - 60), page.pixel(120, 70));
    EXPECT_EQ(shown.pixel(190 - 100, 130 - 60), qRgb(0, 0, 0)) << "in the region's notch";
}

TEST_F(PhaseFrameTest, TheRegionIsOutlinedInThePenColour) {
    PhaseFrame frame(page, {120, 80}, CanvasColours{Qt::red, Qt::black, Qt::black});
    frame.movePicture({-100, -60});
    frame.fillMask(maskFor({{110, 70}, {170, 70}, {170, 120}, {110, 120}, {110, 70}}, pageSize));
    const QImage shown = rendered(frame);
    EXPECT_EQ(shown.pixel(140 - 100, 70 - 60), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(110 - 100, 100 - 60), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(140 - 100, 100 - 60), page.pixel(140, 100));
    EXPECT_EQ(shown.pixel(105 - 100, 100 - 60), qRgb(0, 0, 0));
}

TEST_F(PhaseFrameTest, AHiddenPictureLeavesOnlyTheBackground) {
    CanvasColours colours;
    colours.background = QColor(1, 2, 3);
    PhaseFrame frame(page, {120, 80}, colours);
    frame.fillMask(mask);
    frame.setPictureVisible(false);
    QImage expected(120, 80, QImage::Format_RGB32);
    expected.fill(QColor(1, 2, 3));
    EXPECT_EQ(rendered(frame), expected);
}

TEST_F(PhaseFrameTest, ClearingRemovesTheMaskButNotThePage) {
    PhaseFrame frame(page, {120, 80}, CanvasColours{});
    frame.movePicture({-10, -10});
    frame.fillMask(mask);
    frame.clearPicture();
    EXPECT_EQ(rendered(frame), reference(page, {}, {-10, -10}, {120, 80}));
}

TEST_F(PhaseFrameTest, AGrownWorkAreaIsMaskedToo) {
    PhaseFrame frame(page, {60, 40}, fillOnly);
    frame.movePicture({-50, -30});
    frame.fillMask(mask);
    frame.setAreaSize({400, 300});
    expectSameBesideEdgeTies(rendered(frame), reference(page, mask, {-50, -30}, {400, 300}), mask,
                             {-50, -30});
}

TEST_F(PhaseFrameTest, FarOffsetsAndPointsDrawOnlyTheBackground) {
    PhaseFrame frame(page, {120, 80}, CanvasColours{});
    frame.movePicture({-2147483647, 2147483647});
    frame.fillMask({{-2147483647, 0}, {2147483647, 5}, {0, 2147483647}});
    QImage expected(120, 80, QImage::Format_RGB32);
    expected.fill(Qt::black);
    EXPECT_EQ(rendered(frame), expected);
}

}  // namespace
