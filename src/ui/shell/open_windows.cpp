#include "ui/shell/open_windows.h"

#include "core/formats/form_layout.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace {

// A window's position in twips: its outer top-left corner, on the screen for
// a top-level window and in the frame's client area for the window inside it.
class WidgetLayoutWindow : public LayoutWindow {
public:
    explicit WidgetLayoutWindow(QWidget* w) : w_(w) {}
    QString layoutName() const override { return w_->objectName(); }
    int left() const override { return w_->pos().x() * twipsPerPixel; }
    int top() const override { return w_->pos().y() * twipsPerPixel; }
    bool visible() const override { return !w_->isHidden(); }
    void move(int left, int top) override { w_->move(left / twipsPerPixel, top / twipsPerPixel); }

private:
    QWidget* w_;
};

std::vector<std::unique_ptr<WidgetLayoutWindow>> adapters(const QList<QWidget*>& windows) {
    std::vector<std::unique_ptr<WidgetLayoutWindow>> result;
    for (QWidget* w : windows) result.push_back(std::make_unique<WidgetLayoutWindow>(w));
    return result;
}

void applyLayoutTo(const QList<QWidget*>& windows, const CFormLayout& layout) {
    const auto adapted = adapters(windows);
    std::vector<LayoutWindow*> views;
    for (const auto& w : adapted) views.push_back(w.get());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize();
    layout.layoutFormAll(views, size.width() * twipsPerPixel, size.height() * twipsPerPixel);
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
    layout.update(views);
}

void OpenWindows::applyLayout(const CFormLayout& layout) const { applyLayoutTo(list(), layout); }

void placeWindow(QWidget* window, QPoint designed, const CFormLayout& layout) {
    window->move(designed);
    applyLayoutTo({window}, layout);
}
