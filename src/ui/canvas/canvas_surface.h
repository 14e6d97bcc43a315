#pragma once

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QPolygon>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/regions/drawing_surface.h"
#include "core/regions/tool_event.h"

// The canvas surface `PicPic`: as large as the zoomed page, moved inside the
// viewport to scroll. Its backing image is made of the page picture at 1:1
// (the background), the zoomed page and the persistent drawing over it; the
// transient overlay is painted on top and dropped by a refresh. Only the
// exposed part is painted, from images that are already decoded and scaled,
// so feedback never touches the page file.
class CanvasSurface : public QWidget, public DrawingSurface {
    Q_OBJECT
public:
    // Every press, move and release: action, button and modifier codes, and
    // the position in surface pixels.
    using MouseHandler = std::function<void(MouseAction, int button, int shift, QPointF position)>;

    CanvasSurface(const float& zoom, QWidget* parent);

    void setMouseHandler(MouseHandler handler) { mouseHandler_ = std::move(handler); }
    // A left double click, after its first click reached the mouse handler;
    // when the handler declines it, the second click is an ordinary press.
    void setDoubleClickHandler(std::function<bool()> handler) { doubleClickHandler_ = std::move(handler); }

    // The background picture at 1:1; a picture makes the surface take its size.
    void setPagePicture(const QImage& picture);
    [[nodiscard]] const QImage& pagePicture() const { return pagePicture_; }
    // How `source` is scaled while painting: fast while the zoom is still
    // changing, smooth once it has settled.
    enum class Scaling { Smooth, Fast };
    // Persistent: the zoomed page filling the surface. `scaled` is the page
    // already scaled to the surface; when it is null, the exposed part of
    // `source` is scaled while painting.
    void setZoomedPage(const QImage& scaled, const QImage& source, Scaling scaling = Scaling::Smooth);
    // Whether the page is shown by the fast scaling of a changing zoom.
    [[nodiscard]] bool showsQuickView() const { return !pageSource_.isNull() && scaling_ == Scaling::Fast; }
    // Persistent clear: back to the background colour and the page picture.
    void clearPersistent();

    // DrawingSurface.
    void erase() override;
    void drawOutline(const SurfaceOutline& outline, const DrawStyle& style) override;
    void drawHandle(Point centre, bool persistent) override;
    void drawLabel(Point at, const QString& text) override;
    [[nodiscard]] float zoom() const override { return zoom_; }
    [[nodiscard]] QSize size() const override { return QWidget::size(); }
    [[nodiscard]] QImage persistentArea(const QRect& area) const override;

    // Paints the layers inside `area` (surface pixels) with `painter`.
    void paintArea(QPainter& painter, const QRect& area, bool withOverlay) const;

    struct PaintItem {
        enum class Kind { Polygon, Polyline, Box, Ellipse, Handle, Label };
        Kind kind = Kind::Polygon;
        QPolygon points;
        QRectF ellipse;
        QPen pen;
        QBrush brush;
        QString text;  // Label only
    };

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The persistent layers changed: the copy of the visible part goes.
    void invalidateView();
    void add(PaintItem item, bool persistent);

    const float& zoom_;
    MouseHandler mouseHandler_;
    std::function<bool()> doubleClickHandler_;
    QImage pagePicture_;
    QImage zoomedPage_;
    QImage pageSource_;
    Scaling scaling_ = Scaling::Smooth;
    std::vector<PaintItem> persistent_;
    std::vector<PaintItem> overlay_;
    // The visible part of the persistent layers as last painted.
    QImage view_;
    QRect viewArea_;
    bool viewValid_ = false;
};
