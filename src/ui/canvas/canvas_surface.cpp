#include "ui/canvas/canvas_surface.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/canvas/mouse_codes.h"

namespace {

constexpr QSize DesignedSize{340, 167};
constexpr std::int32_t Red = 255;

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

void drawItem(QPainter& painter, const CanvasSurface::PaintItem& item) {
    using Kind = CanvasSurface::PaintItem::Kind;
    painter.setPen(item.pen);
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
        case Kind::Line:
            painter.drawLine(item.points.value(0), item.points.value(1));
            break;
    }
}

// Draws the part of `image` that lies inside `area`, unscaled.
void drawImagePart(QPainter& painter, const QImage& image, const QRect& area) {
    const QRect part = area & image.rect();
    if (!part.isEmpty()) painter.drawImage(part.topLeft(), image, part);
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
    update();
}

void CanvasSurface::setZoomedPage(const QImage& scaled, const QImage& source) {
    zoomedPage_ = scaled;
    pageSource_ = scaled.isNull() ? source : QImage();
    update();
}

void CanvasSurface::clearPersistent() {
    zoomedPage_ = QImage();
    pageSource_ = QImage();
    persistent_.clear();
    overlay_.clear();
    update();
}

void CanvasSurface::erase() {
    overlay_.clear();
    update();
}

void CanvasSurface::add(PaintItem item, bool persistent) {
    std::vector<PaintItem>& layer = persistent ? persistent_ : overlay_;
    if (!persistent && !layer.empty() && covers(item, layer.back())) layer.pop_back();
    layer.push_back(std::move(item));
    update();
}

void CanvasSurface::drawOutline(const SurfaceOutline& outline, const DrawStyle& style) {
    PaintItem item;
    item.pen = QPen(fromBgr(style.colour), style.penWidth);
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

void CanvasSurface::markPoint(Point centre, int radiusX, int radiusY) {
    PaintItem item;
    item.kind = PaintItem::Kind::Ellipse;
    item.pen = QPen(fromBgr(Red), 1);
    item.ellipse = QRectF(centre.x - radiusX, centre.y - radiusY, 2.0 * radiusX, 2.0 * radiusY);
    add(std::move(item), false);
}

void CanvasSurface::highlightEdge(Point from, Point to) {
    PaintItem item;
    item.kind = PaintItem::Kind::Line;
    item.pen = QPen(fromBgr(Red), 3);
    item.points = toPolygon({from, to});
    add(std::move(item), false);
}

void CanvasSurface::paintArea(QPainter& painter, const QRect& area, bool withOverlay) const {
    painter.save();
    painter.setClipRect(area);
    // The background and the page picture show only where the zoomed page does not cover.
    if (zoomedPage_.isNull() || !zoomedPage_.rect().contains(area) || zoomedPage_.hasAlphaChannel()) {
        painter.fillRect(area, palette().color(QPalette::Base));
        drawImagePart(painter, pagePicture_, area);
    }
    if (!zoomedPage_.isNull())
        drawImagePart(painter, zoomedPage_, area);
    else if (!pageSource_.isNull())
        painter.drawImage(QRectF(rect()), pageSource_);
    for (const PaintItem& item : persistent_) drawItem(painter, item);
    if (withOverlay)
        for (const PaintItem& item : overlay_) drawItem(painter, item);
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
    paintArea(painter, event->rect(), true);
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
