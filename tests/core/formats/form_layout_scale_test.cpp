// The layout store across desktop scales, and the rules that keep windows on
// a screen and in their arrangement.
#include "core/formats/form_layout.h"

#include <gtest/gtest.h>

namespace {

struct Window : LayoutWindow {
    Window(QString n, int l, int t) : name(std::move(n)), at(l, t) {}
    QString layoutName() const override { return name; }
    int left() const override { return at.x(); }
    int top() const override { return at.y(); }
    bool visible() const override { return true; }
    void move(int l, int t) override { at = {l, t}; }
    QString name;
    QPoint at;
};

TEST(LayoutScale, PositionsAreKeptOnTheDeviceAndComeBackAtAnotherScale) {
    // A screen of 2560 x 1600 device pixels: 38400 x 24000 device twips.
    const struct {
        double written, read;
        QPoint left;      // logical twips when written
        QPoint stored;    // in the file
        QPoint restored;  // logical twips when read
    } cases[] = {
        {1.0, 2.0, {13275, 1080}, {13275, 1080}, {6638, 540}},
        {2.0, 1.0, {6630, 540}, {13260, 1080}, {13260, 1080}},
        {1.25, 1.5, {15000, 3000}, {18750, 3750}, {12500, 2500}},
        {1.5, 1.0, {1, 1}, {2, 2}, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.written << " -> " << c.read);
        CFormLayout layout;
        const Window left("FormMoveList", c.left.x(), c.left.y());
        layout.update({&left}, c.written);
        ASSERT_EQ(layout.entries().size(), 1u);
        EXPECT_EQ(QPoint(layout.entries()[0].left, layout.entries()[0].top), c.stored);
        Window opened("FormMoveList", 7, 7);
        layout.layoutFormAll({&opened}, int(38400 / c.read), int(24000 / c.read), c.read);
        EXPECT_EQ(opened.at, c.restored);
    }
}

TEST(LayoutScale, TheEdgeRuleMeasuresTheScreenAsItIsNow) {
    // Near the right edge of the device: at 200 % that is still near the
    // right edge of the 1280-pixel-wide logical screen, and ignored.
    CFormLayout layout;
    const Window nearEdge("A", 38380, 3000), inside("B", 38000, 3000);
    layout.update({&nearEdge, &inside});
    Window a("A", 7, 7), b("B", 7, 7);
    layout.layoutFormAll({&a, &b}, 19200, 12000, 2.0);
    EXPECT_EQ(a.at, QPoint(7, 7));
    EXPECT_EQ(b.at, QPoint(19000, 1500));
}

TEST(LayoutScale, AWindowOffEveryScreenComesOntoTheNearest) {
    const QRect left(0, 0, 1280, 800), right(1280, 0, 1920, 1080);
    const struct {
        const char* what;
        QRect frame;
        QPoint corner;
    } cases[] = {
        {"on the left screen", {100, 100, 200, 300}, {100, 100}},
        {"on the right screen", {3000, 900, 200, 180}, {3000, 900}},
        {"past the right screen's edge", {3100, 100, 200, 300}, {3000, 100}},
        {"under the left screen", {100, 700, 200, 300}, {100, 500}},
        {"across both, mostly right", {1200, 100, 200, 100}, {1280, 100}},
        {"across both, mostly left", {1150, 100, 200, 100}, {1080, 100}},
        {"above and left of both", {-500, -400, 200, 100}, {0, 0}},
        {"taller than the screen it is on", {100, 50, 200, 1000}, {100, 0}},
        {"beyond every screen, nearest the right one", {5000, 500, 200, 100}, {3000, 500}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(onNearestScreen(c.frame, {left, right}), c.corner) << c.what;
    EXPECT_EQ(onNearestScreen({-50, 10, 20, 20}, {}), QPoint(-50, 10)) << "no screen known";
}

TEST(LayoutScale, NeighboursMoveWithAWindowPulledOntoTheScreen) {
    // The direction list (right) was pulled 94 pixels left to fit; the
    // effect list, placed after it, stood left of it in its row.
    const std::vector<PlacedFrame> placed{{{1174, 72, 200, 450}, {-94, 0}}};
    const struct {
        const char* what;
        QRect frame;
        QPoint shift;
    } cases[] = {
        {"left of it, reaching into it, ends 4 pixels before it", {1082, 72, 170, 300}, {-176, 0}},
        {"left of it, lower but in its row, the same", {1082, 400, 170, 300}, {-176, 0}},
        {"left of it, far enough away, stays", {100, 72, 170, 300}, {0, 0}},
        {"left of it, below its row, stays", {1082, 600, 170, 300}, {0, 0}},
        {"right of it, reaching into it, ends 4 pixels after it", {1200, 72, 50, 50}, {84, 0}},
        {"above it, too near, ends 4 pixels above it", {1150, -29, 100, 100}, {0, -3}},
    };
    for (const auto& c : cases) EXPECT_EQ(shiftWithNeighbours(c.frame, placed, 4), c.shift) << c.what;
    // Placed where the author put it, a window leaves its neighbours alone.
    const std::vector<PlacedFrame> unmoved{{{1174, 72, 200, 450}, {0, 0}}};
    EXPECT_EQ(shiftWithNeighbours({1082, 72, 170, 300}, unmoved, 4), QPoint(0, 0));
}

}  // namespace
