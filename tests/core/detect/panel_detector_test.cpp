/*
 * Tests detectPanels on pages painted in memory with QPainter. DrawnPage paints framed panels and
 * records each outline as ground truth in drawing order. expectRegions compares the detector's
 * outlines with that truth one for one, by intersection over union counted on pixels. Each test
 * picks a layout (grid, slanted gutters, a column, an inset, balloons over gutters, a splash page
 * or degenerate pictures) and a reading order. Where the expected reading order differs from
 * drawing order, inOrder reorders the truth.
 */
#include "core/detect/panel_detector.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace {

using Outline = std::vector<Point>;

QPolygonF rect(double left, double top, double right, double bottom) {
    // QPolygonF built from a QRectF is closed, five points with the first repeated, which meets
    // expectRegions' rule on closed outlines.
    return QPolygonF(QRectF(QPointF(left, top), QPointF(right, bottom)));
}

// A page of `size` on `paper`, its panels framed by `ink` lines 3 px wide
// inside their outlines and holding a few strokes of their own.
class DrawnPage {
public:
    explicit DrawnPage(QSize size = {600, 840}, QColor paper = Qt::white, QColor ink = Qt::black)
        : image_(size, QImage::Format_RGB32), painter_(&image_), ink_(ink) {
        image_.fill(paper);
        painter_.setRenderHint(QPainter::Antialiasing);
    }

    void panel(const QPolygonF& outline, QColor fill = Qt::white) {
        QPainterPath path;
        path.addPolygon(outline);
        path.closeSubpath();
        painter_.save();
        // Clipping to the outline keeps fill, strokes and frame inside it; the 6 px pen is centred
        // on the edge, so 3 px of frame remain inside.
        painter_.setClipPath(path);
        painter_.fillPath(path, fill);
        const QRectF box = outline.boundingRect();
        painter_.setPen(QPen(QColor(90, 90, 90), 2));
        // An ellipse inset 30% from the left, top and right and 20% from the bottom, then a
        // diagonal stroke, give the detector ink inside the panel that is not frame.
        painter_.drawEllipse(box.adjusted(box.width() * 0.3, box.height() * 0.3, -box.width() * 0.3, -box.height() * 0.2));
        painter_.drawLine(box.topLeft() + QPointF(box.width() * 0.2, box.height() * 0.7), box.bottomRight() - QPointF(box.width() * 0.1, 10));
        painter_.setPen(QPen(ink_, 6));
        painter_.drawPath(path);
        // restore drops the clip and pens, so later drawing is no longer confined to this panel.
        painter_.restore();
        // The truth is kept in drawing order; tests reorder it with inOrder where needed.
        truth_.push_back(outline);
    }

    // A white balloon with an outline and a few strokes of text.
    void balloon(QPointF centre, double rx, double ry) {
        painter_.setPen(QPen(ink_, 2));
        painter_.setBrush(Qt::white);
        painter_.drawEllipse(centre, rx, ry);
        painter_.setPen(QPen(ink_, 2));
        // Five vertical strokes at quarter steps of rx, from -ry/2 to ry/2; with rx = 60 they sit
        // at offsets -30, -15, 0, 15 and 30.
        for (int i = -2; i <= 2; ++i)
            painter_.drawLine(centre + QPointF(i * rx / 4, -ry / 2), centre + QPointF(i * rx / 4, ry / 2));
        // Without resetting the brush, a later panel's drawPath would fill its outline white over
        // its contents.
        painter_.setBrush(Qt::NoBrush);
    }

    QImage take() {
        // Painting must end before the image is handed out; nothing more can be drawn after take.
        painter_.end();
        return image_;
    }
    // For extra drawing, such as an inset's margin, before take is called.
    QPainter& painter() { return painter_; }
    [[nodiscard]] const std::vector<QPolygonF>& truth() const { return truth_; }

private:
    QImage image_;
    QPainter painter_;
    QColor ink_;
    std::vector<QPolygonF> truth_;
};

QPolygonF toPolygon(const Outline& outline) {
    QPolygonF polygon;
    for (const Point& p : outline) polygon << QPointF(p.x, p.y);
    return polygon;
}

// Intersection over union of two polygons, counted on the pixels of a page.
double iou(const QPolygonF& a, const QPolygonF& b) {
    // The union of both bounds, rounded outward and widened by 2 px, so antialiased edges are
    // inside the images compared.
    const QRect box = a.boundingRect().united(b.boundingRect()).toAlignedRect().adjusted(-2, -2, 2, 2);
    QImage first(box.size(), QImage::Format_Grayscale8);
    QImage second(box.size(), QImage::Format_Grayscale8);
    for (auto [image, polygon] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
        image->fill(0);
        QPainter painter(image);
        painter.translate(-box.topLeft());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // Each polygon is filled white on black; a pixel above 127 counts as inside, so partly
        // covered edge pixels count by majority.
        painter.drawPolygon(*polygon);
    }
    long both = 0, either = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            const bool in1 = first.constScanLine(y)[x] > 127, in2 = second.constScanLine(y)[x] > 127;
            both += in1 && in2;
            either += in1 || in2;
        }
    // Two empty polygons give 0, not a division by zero.
    return either ? double(both) / double(either) : 0;
}

// The regions match `truth` one for one, in order, each closed.
void expectRegions(const std::vector<Outline>& found, const std::vector<QPolygonF>& truth, double minIou = 0.9) {
    // ASSERT stops the test before found is indexed beyond its size.
    ASSERT_EQ(found.size(), truth.size());
    for (std::size_t i = 0; i < truth.size(); ++i) {
        // At least four points, with the first repeated at the end, is what a closed outline
        // needs.
        ASSERT_GE(found[i].size(), 4u) << "region " << i;
        EXPECT_EQ(found[i].front(), found[i].back()) << "region " << i;
        EXPECT_GE(iou(toPolygon(found[i]), truth[i]), minIou) << "region " << i;
    }
}

std::vector<QPolygonF> inOrder(const std::vector<QPolygonF>& panels, std::initializer_list<int> order) {
    std::vector<QPolygonF> ordered;
    // Indices refer to drawing order, as recorded in truth().
    for (int i : order) ordered.push_back(panels[static_cast<std::size_t>(i)]);
    return ordered;
}

// Two columns and three rows, 14 px gutters; drawn row by row, left to right.
void drawGrid(DrawnPage& page, QColor fill = Qt::white) {
    // Column 0 spans x 40 to 293 and column 1 x 307 to 560; rows span y 40 to 286, 300 to 546 and
    // 560 to 806, so each gutter is 14 px wide.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            page.panel(rect(40 + column * 267, 40 + row * 260, 293 + column * 267, 286 + row * 260), fill);
}

TEST(PanelDetector, GridIsReadByRowsInEitherDirection) {
    DrawnPage page;
    drawGrid(page);
    const QImage image = page.take();
    // Right to left reads the right panel of each row first, hence drawing indices 1, 0, 3, 2, 5,
    // 4.
    expectRegions(detectPanels(image, ReadingOrder::RightToLeft), inOrder(page.truth(), {1, 0, 3, 2, 5, 4}));
    expectRegions(detectPanels(image, ReadingOrder::LeftToRight), page.truth());
}

TEST(PanelDetector, GreyAndIndexedPicturesGiveTheSamePanels) {
    DrawnPage page;
    drawGrid(page);
    const QImage image = page.take();
    const auto expected = detectPanels(image, ReadingOrder::RightToLeft);
    // Each converted picture must give exactly the same outlines, not just close ones.
    for (const QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Indexed8, QImage::Format_RGB888})
        EXPECT_EQ(detectPanels(image.convertToFormat(format), ReadingOrder::RightToLeft), expected) << format;
}

TEST(PanelDetector, DarkPageWithLightFramesAndColouredPanels) {
    // Inverted page: black paper, white frames and tan panel fill.
    DrawnPage page({600, 840}, Qt::black, Qt::white);
    drawGrid(page, QColor(200, 170, 120));
    const QImage image = page.take();
    expectRegions(detectPanels(image, ReadingOrder::LeftToRight), page.truth());
}

TEST(PanelDetector, SlantedGuttersGiveQuadrilaterals) {
    DrawnPage page;
    // A gutter rising 60 px across the page, and one leaning 40 px in the lower row.
    page.panel(QPolygonF({{40, 40}, {560, 40}, {560, 330}, {40, 390}}));
    page.panel(QPolygonF({{330, 371.5}, {560, 345}, {560, 800}, {370, 800}}));
    page.panel(QPolygonF({{40, 405}, {314, 373.4}, {354, 800}, {40, 800}}));
    const QImage image = page.take();
    // Right to left reads the top panel, then the lower right one, then the lower left one, which
    // is drawing order.
    expectRegions(detectPanels(image, ReadingOrder::RightToLeft), page.truth());
}

TEST(PanelDetector, BalloonAcrossGuttersDoesNotJoinPanels) {
    DrawnPage page;
    drawGrid(page);
    page.balloon({300, 300}, 60, 40);   // over the crossing of the gutters
    page.balloon({160, 560}, 45, 70);  // over the gutter between rows two and three
    const QImage image = page.take();
    // Balloons across the gutters must neither merge panels nor add regions: still exactly six.
    expectRegions(detectPanels(image, ReadingOrder::LeftToRight), page.truth());
}

TEST(PanelDetector, SplashPageIsOneRegionRoundThePicture) {
    QImage image(500, 700, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 500, 700);
    sky.setColorAt(0, QColor(40, 60, 120));
    sky.setColorAt(1, QColor(230, 200, 160));
    painter.fillRect(image.rect(), sky);
    painter.setPen(QPen(Qt::black, 4));
    painter.drawEllipse(QPointF(250, 350), 180, 120);
    // A 30 px band across the full width must not split the picture into two regions.
    painter.fillRect(QRectF(0, 560, 500, 30), QColor(90, 60, 40));  // a level band like a gutter
    painter.end();
    const auto found = detectPanels(image, ReadingOrder::RightToLeft);
    // No frames at all: one region around the whole image, with a stricter 0.98 match.
    expectRegions(found, {rect(0, 0, 500, 700)}, 0.98);
}

TEST(PanelDetector, ColumnIsReadThroughBeforeTheNextOne) {
    DrawnPage page;
    page.panel(rect(320, 40, 560, 800));  // tall, on the right
    page.panel(rect(40, 40, 300, 410));
    page.panel(rect(40, 430, 300, 800));
    const QImage image = page.take();
    expectRegions(detectPanels(image, ReadingOrder::RightToLeft), page.truth());
    // Left to right reads the left column top to bottom, drawing indices 1 then 2, before the tall
    // panel 0.
    expectRegions(detectPanels(image, ReadingOrder::LeftToRight), inOrder(page.truth(), {1, 2, 0}));
}

TEST(PanelDetector, InsetIsReadRightAfterThePanelHoldingIt) {
    DrawnPage page;
    page.panel(rect(40, 40, 560, 480));
    // A white margin inside panel 0 separates the inset from the picture around it.
    page.painter().fillRect(QRectF(330, 70, 210, 150), Qt::white);  // the inset's own margin
    page.panel(rect(340, 80, 530, 210));
    page.panel(rect(40, 500, 560, 800));
    const QImage image = page.take();
    // Expected order is holder, inset, lower panel, which is drawing order.
    expectRegions(detectPanels(image, ReadingOrder::RightToLeft), page.truth());
}

TEST(PanelDetector, DegeneratePicturesDoNotBreakIt) {
    // A null image gives no regions.
    EXPECT_TRUE(detectPanels(QImage(), ReadingOrder::RightToLeft).empty());

    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::red);
    // A one-pixel picture still gives one closed outline, five copies of (0, 0).
    EXPECT_EQ(detectPanels(dot, ReadingOrder::RightToLeft), (std::vector<Outline>{{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}));

    for (const QColor colour : {QColor(Qt::black), QColor(Qt::white)}) {
        QImage plain(300, 2, QImage::Format_Grayscale8);
        plain.fill(colour);
        // Outlines of a plain page run to the last pixel index, 299 and 1, not to the width and
        // height.
        expectRegions(detectPanels(plain, ReadingOrder::LeftToRight), {rect(0, 0, 299, 1)}, 0.95);
        QImage square(640, 480, QImage::Format_ARGB32);
        square.fill(colour);
        expectRegions(detectPanels(square, ReadingOrder::LeftToRight), {rect(0, 0, 639, 479)}, 0.99);
    }
}

}  // namespace
