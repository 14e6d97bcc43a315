#include "ui/canvas/canvas_surface.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui/canvas/mouse_codes.h"

namespace {

constexpr QSize DesignedSize{340, 167};

QColor fromBgr(std::int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QBrush fillBrush(int fillStyle, std::int32_t fillColour) {
    const QColor colour = fromBgr(fillColour);
    switch (fillStyle) {
        case FillSolid:
            return QBrush(colour, Qt::SolidPattern);
        case FillHorizontal:
            return QBrush(colour, Qt::HorPattern);
        case FillVertical:
            return QBrush(colour, Qt::VerPattern);
        case FillUpwardDiagonal:
            return QBrush(colour, Qt::BDiagPattern);
        case FillDownwardDiagonal:
            return QBrush(colour, Qt::FDiagPattern);
        case FillCross:
            return QBrush(colour, Qt::CrossPattern);
        case FillDiagonalCross:
            return QBrush(colour, Qt::DiagCrossPattern);
        default:
            return Qt::NoBrush;
    }
}

QPolygon toPolygon(const std::vector<Point>& points) {
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const Point& p : points) polygon << QPoint(p.x, p.y);
    return polygon;
}

// Device pixels per logical pixel of what `painter` paints on.
qreal deviceRatio(const QPainter& painter) { return painter.device()->devicePixelRatioF(); }

bool isWhole(qreal ratio) { return ratio == std::floor(ratio); }

// A pen made as wide as whole device pixels, at least one: at a fractional
// scale a line would otherwise be one pixel thick here and two there.
QPen onWholePixels(QPen pen, qreal ratio) {
    if (isWhole(ratio) || pen.widthF() == 0) return pen;
    pen.setWidthF(std::max(1.0, std::round(pen.widthF() * ratio)) / ratio);
    return pen;
}

// `rect` with its edges moved onto device pixel edges: at a fractional scale
// a small box would otherwise come out a pixel wider on one side.
QRectF onDeviceGrid(const QPainter& painter, const QRectF& rect) {
    if (isWhole(deviceRatio(painter))) return rect;
    bool invertible = false;
    const QTransform back = painter.deviceTransform().inverted(&invertible);
    if (!invertible) return rect;
    const QRectF device = painter.deviceTransform().mapRect(rect);
    const QRectF snapped(QPointF(std::round(device.left()), std::round(device.top())),
                         QPointF(std::round(device.right()), std::round(device.bottom())));
    return back.mapRect(snapped);
}

// A label's badge: white text on a dark blue ground with a white rim, so
// it reads on light and dark pictures alike; it sits just inside the corner.
void drawBadge(QPainter& painter, const CanvasSurface::PaintItem& item) {
    constexpr QPoint Inset(3, 3);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int height = metrics.height() + 2;
    const QRect badge(item.points.value(0) + Inset,
                      QSize(std::max(height, metrics.horizontalAdvance(item.text) + 8), height));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen rim = onWholePixels(QPen(Qt::white, 1), deviceRatio(painter));
    painter.setPen(rim);
    painter.setBrush(QColor(0, 0, 160));
    // The rim's middle lies half its width inside the edge, so it covers
    // whole device pixels rather than blurring across two.
    const qreal half = rim.widthF() / 2;
    painter.drawRoundedRect(onDeviceGrid(painter, badge).adjusted(half, half, -half, -half), 3, 3);
    painter.setFont(font);
    painter.drawText(badge, Qt::AlignCenter, item.text);
    painter.restore();
}

void drawItem(QPainter& painter, const CanvasSurface::PaintItem& item) {
    using Kind = CanvasSurface::PaintItem::Kind;
    painter.setPen(onWholePixels(item.pen, deviceRatio(painter)));
    painter.setBrush(item.brush);
    switch (item.kind) {
        case Kind::Polygon:
            painter.drawPolygon(item.points, Qt::OddEvenFill);
            break;
        case Kind::Polyline:
            painter.drawPolyline(item.points);
            break;
        case Kind::Box:
            painter.drawRect(QRect(item.points.value(0), item.points.value(1)).normalized());
            break;
        case Kind::Ellipse:
            painter.drawEllipse(item.ellipse);
            break;
        case Kind::Label:
            drawBadge(painter, item);
            break;
        case Kind::Handle:
            painter.drawRect(onDeviceGrid(painter, item.ellipse));
            break;
    }
}

// Draws the part of `image` that lies inside `area`, unscaled.
void drawImagePart(QPainter& painter, const QImage& image, const QRect& area) {
    const QRect part = area & image.rect();
    if (!part.isEmpty()) painter.drawImage(part.topLeft(), image, part);
}

// Whether `item` may paint inside `area`: at a high zoom most regions lie
// outside the exposed part, and drawing them would cost as much as if not.
bool reaches(const CanvasSurface::PaintItem& item, const QRect& area) {
    using Kind = CanvasSurface::PaintItem::Kind;
    QRect bounds;
    switch (item.kind) {
        case Kind::Polygon:
        case Kind::Polyline:
        case Kind::Box:
            bounds = item.points.boundingRect();
            break;
        case Kind::Ellipse:
        case Kind::Handle:
            bounds = item.ellipse.toAlignedRect();
            break;
        default:
            return true;
    }
    const int margin = int(std::ceil(item.pen.widthF())) + 1;
    return bounds.adjusted(-margin, -margin, margin, margin).intersects(area);
}

CanvasSurface::PaintItem thinned(CanvasSurface::PaintItem item) {
    item.pen.setWidth(1);
    return item;
}

// Whether `later` paints over everything `earlier` painted: the same pen
// along the same points and further. The freehand polygon draws its growing
// outline again at every move without erasing; keeping only the longest line
// paints the same pixels without replaying every earlier one.
bool covers(const CanvasSurface::PaintItem& later, const CanvasSurface::PaintItem& earlier) {
    using Kind = CanvasSurface::PaintItem::Kind;
    return later.kind == Kind::Polyline && earlier.kind == Kind::Polyline && later.pen == earlier.pen &&
           later.points.size() >= earlier.points.size() &&
           std::equal(earlier.points.begin(), earlier.points.end(), later.points.begin());
}

}  // namespace

CanvasSurface::CanvasSurface(const float& zoom, QWidget* parent) : QWidget(parent), zoom_(zoom) {
    setObjectName(QStringLiteral("PicPic"));
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(DesignedSize);
}

void CanvasSurface::setPagePicture(const QImage& picture) {
    pagePicture_ = picture;
    if (!picture.isNull()) resize(picture.size());
    invalidateView();
}

void CanvasSurface::setZoomedPage(const QImage& scaled, const QImage& source, Scaling scaling) {
    zoomedPage_ = scaled;
    pageSource_ = scaled.isNull() ? source : QImage();
    scaling_ = scaling;
    invalidateView();
}

void CanvasSurface::clearPersistent() {
    zoomedPage_ = QImage();
    pageSource_ = QImage();
    persistent_.clear();
    overlay_.clear();
    invalidateView();
}

void CanvasSurface::erase() {
    overlay_.clear();
    update();
}

void CanvasSurface::add(PaintItem item, bool persistent) {
    std::vector<PaintItem>& layer = persistent ? persistent_ : overlay_;
    if (!persistent && !layer.empty() && covers(item, layer.back())) layer.pop_back();
    layer.push_back(std::move(item));
    if (persistent)
        invalidateView();
    else
        update();
}

void CanvasSurface::invalidateView() {
    viewValid_ = false;
    update();
}

void CanvasSurface::resizeEvent(QResizeEvent*) { viewValid_ = false; }

void CanvasSurface::drawOutline(const SurfaceOutline& outline, const DrawStyle& style) {
    PaintItem item;
    item.pen = QPen(fromBgr(style.colour), style.penWidth, style.dashed ? Qt::DashLine : Qt::SolidLine);
    item.brush = fillBrush(style.fillStyle, style.fillColour);
    item.points = toPolygon(outline.points);
    switch (outline.form) {
        case SurfaceOutline::Form::Polygon:
            item.kind = PaintItem::Kind::Polygon;
            break;
        case SurfaceOutline::Form::Polyline:
            item.kind = PaintItem::Kind::Polyline;
            break;
        case SurfaceOutline::Form::Box:
            item.kind = PaintItem::Kind::Box;
            break;
        case SurfaceOutline::Form::Circle: {
            item.kind = PaintItem::Kind::Ellipse;
            const QPointF centre = item.points.value(0);
            item.ellipse = QRectF(centre.x() - outline.radius, centre.y() - outline.radius,
                                  2 * outline.radius, 2 * outline.radius);
            break;
        }
    }
    add(std::move(item), style.persistent);
}

void CanvasSurface::drawHandle(Point centre, bool persistent) {
    constexpr double Half = 3.5;
    PaintItem item;
    item.kind = PaintItem::Kind::Handle;
    item.pen = QPen(QColor(0, 70, 160), 1);
    item.brush = QBrush(Qt::white);
    item.ellipse = QRectF(centre.x - Half, centre.y - Half, 2 * Half, 2 * Half);
    add(std::move(item), persistent);
}

void CanvasSurface::drawLabel(Point at, const QString& text) {
    PaintItem item;
    item.kind = PaintItem::Kind::Label;
    item.points = toPolygon({at});
    item.text = text;
    add(std::move(item), true);
}

void CanvasSurface::paintArea(QPainter& painter, const QRect& area, bool withOverlay) const {
    painter.save();
    painter.setClipRect(area);
    // The background and the page picture show only where the zoomed page does not cover.
    const bool covered = zoomedPage_.isNull()
                             ? !pageSource_.isNull() && !pageSource_.hasAlphaChannel()
                             : zoomedPage_.rect().contains(area) && !zoomedPage_.hasAlphaChannel();
    if (!covered) {
        painter.fillRect(area, palette().color(QPalette::Base));
        drawImagePart(painter, pagePicture_, area);
    }
    if (!zoomedPage_.isNull())
        drawImagePart(painter, zoomedPage_, area);
    else if (!pageSource_.isNull()) {
        // The raster engine transforms only what the clip lets through, so
        // even at 800 % this costs what the exposed area costs.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scaling_ == Scaling::Smooth);
        painter.drawImage(QRectF(rect()), pageSource_);
    }
    // While the zoom changes, outlines are drawn one pixel wide: the wide pen
    // is most of the cost of a page full of regions.
    const bool quick = showsQuickView();
    for (const PaintItem& item : persistent_)
        if (reaches(item, area)) drawItem(painter, quick ? thinned(item) : item);
    if (withOverlay)
        for (const PaintItem& item : overlay_)
            if (reaches(item, area)) drawItem(painter, item);
    painter.restore();
}

QImage CanvasSurface::persistentArea(const QRect& area) const {
    QImage part(area.size(), QImage::Format_RGB32);
    part.fill(Qt::white);
    QPainter painter(&part);
    painter.translate(-area.topLeft());
    paintArea(painter, area & rect(), false);
    return part;
}

void CanvasSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect visible = visibleRegion().boundingRect();
    if (!visible.contains(event->rect())) {
        paintArea(painter, event->rect(), true);
        return;
    }
    // The page and the stored regions change only on a redraw, a zoom or a
    // load; the feedback of each mouse move is drawn over a copy of them.
    const qreal ratio = devicePixelRatioF();
    if (!viewValid_ || viewArea_ != visible || view_.devicePixelRatio() != ratio) {
        view_ = QImage(visible.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        view_.setDevicePixelRatio(ratio);
        QPainter viewPainter(&view_);
        viewPainter.translate(-visible.topLeft());
        paintArea(viewPainter, visible, false);
        viewArea_ = visible;
        viewValid_ = true;
    }
    painter.drawImage(visible.topLeft(), view_);
    for (const PaintItem& item : overlay_)
        if (reaches(item, event->rect())) drawItem(painter, item);
}

void CanvasSurface::mousePressEvent(QMouseEvent* event) {
    if (mouseHandler_)
        mouseHandler_(MouseAction::Down, buttonCode(event->button()), shiftCode(event->modifiers()),
                      event->position());
}

void CanvasSurface::mouseMoveEvent(QMouseEvent* event) {
    if (mouseHandler_)
        mouseHandler_(MouseAction::Move, buttonCode(event->buttons()), shiftCode(event->modifiers()),
                      event->position());
}

void CanvasSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (mouseHandler_)
        mouseHandler_(MouseAction::Up, buttonCode(event->button()), shiftCode(event->modifiers()),
                      event->position());
}

void CanvasSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !doubleClickHandler_ || !doubleClickHandler_()) mousePressEvent(event);
}
