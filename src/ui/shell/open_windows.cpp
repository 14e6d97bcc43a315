#include "ui/shell/open_windows.h"

#include "core/formats/form_layout.h"

#include <QApplication>
#include <QScreen>

#include <memory>

namespace {

// A window's position in logical twips: its outer top-left corner, on the
// screen for a top-level window and in the frame's client area for the
// window inside it.
class WidgetLayoutWindow : public LayoutWindow {
public:
    explicit WidgetLayoutWindow(QWidget* w) : w_(w) {}
    QString layoutName() const override { return w_->objectName(); }
    int left() const override { return w_->pos().x() * twipsPerPixel; }
    int top() const override { return w_->pos().y() * twipsPerPixel; }
    bool visible() const override { return !w_->isHidden(); }
    void move(int left, int top) override {
        w_->move(qRound(double(left) / twipsPerPixel), qRound(double(top) / twipsPerPixel));
    }

private:
    QWidget* w_;
};

std::vector<std::unique_ptr<WidgetLayoutWindow>> adapters(const QList<QWidget*>& windows) {
    std::vector<std::unique_ptr<WidgetLayoutWindow>> result;
    for (QWidget* w : windows) result.push_back(std::make_unique<WidgetLayoutWindow>(w));
    return result;
}

// The store's positions are measured on the primary screen, as the edge rule
// is: its device pixels per logical pixel turn them into logical ones.
qreal primaryRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// The window's outer frame: what the window manager reports once it has
// framed the window, before that its inside with room for a title bar and
// borders.
QRect outerFrame(const QWidget* window) {
    if (window->isVisible()) return window->frameGeometry();
    return {window->pos(), window->size() + QSize(2 * kBorderRoom, kTitleBarRoom + kBorderRoom)};
}

// Set on a window as it is placed: how far it was moved from where its
// layout put it.
constexpr char kScreenShift[] = "tavrelScreenShift";
// Room kept between windows that would touch at a new scale.
constexpr int kNeighbourGap = 4;

// The windows shown after being placed, but the frame, which holds them all.
std::vector<PlacedFrame> placedBefore(const QWidget* window) {
    std::vector<PlacedFrame> placed;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const QVariant shift = other->property(kScreenShift);
        if (other != window && shift.isValid() && other->isVisible() && !other->isMaximized())
            placed.push_back({outerFrame(other).translated(-shift.toPoint()), shift.toPoint()});
    }
    return placed;
}

void bringOnScreen(QWidget* window) {
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->availableGeometry());
    const QRect intended = outerFrame(window);
    const QRect frame = intended.translated(shiftWithNeighbours(intended, placedBefore(window), kNeighbourGap));
    const QPoint shift = onNearestScreen(frame, screens) - intended.topLeft();
    window->setProperty(kScreenShift, shift);
    if (!shift.isNull()) window->move(window->pos() + shift);
}

void applyLayoutTo(const QList<QWidget*>& windows, const CFormLayout& layout) {
    const auto adapted = adapters(windows);
    std::vector<LayoutWindow*> views;
    for (const auto& w : adapted) views.push_back(w.get());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize();
    layout.layoutFormAll(views, size.width() * twipsPerPixel, size.height() * twipsPerPixel, primaryRatio());
    for (QWidget* window : windows)
        if (window->isWindow()) bringOnScreen(window);
}

}  // namespace

void OpenWindows::add(QWidget* window) {
    if (!windows_.contains(window)) windows_ << window;
}

void OpenWindows::remove(QWidget* window) { windows_.removeAll(window); }

QList<QWidget*> OpenWindows::list() const {
    QList<QWidget*> open;
    for (const QPointer<QWidget>& w : windows_)
        if (w) open << w.data();
    return open;
}

void OpenWindows::updateLayout(CFormLayout& layout) const {
    const auto windows = adapters(list());
    std::vector<const LayoutWindow*> views;
    for (const auto& w : windows) views.push_back(w.get());
    layout.update(views, primaryRatio());
}

void OpenWindows::applyLayout(const CFormLayout& layout) const { applyLayoutTo(list(), layout); }

void placeWindow(QWidget* window, QPoint designed, const CFormLayout& layout) {
    window->move(designed);
    applyLayoutTo({window}, layout);
}
