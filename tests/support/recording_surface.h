#pragma once

#include <QStringList>

#include "core/regions/drawing_surface.h"
#include "core/regions/region_drawing.h"

// A DrawingSurface for tests: records every call as one line of text and
// answers the zoom, size and backing image it was given.
//   "erase"
//   "<style> <form> (x,y) ..."      style: red, blue, hover, selected or the five numbers
//                                   (and " dashed" for a dashed line)
//   "<style> circle (x,y) r<radius>"
//   "label (x,y) <text>"
class RecordingSurface : public DrawingSurface {
public:
    float zHi = 1.0f;
    QSize surfaceSize{800, 600};
    QImage backing;  // what persistentArea copies from; white when null
    QStringList log;

    void erase() override { log << QStringLiteral("erase"); }

    void drawOutline(const SurfaceOutline& outline, const DrawStyle& style) override {
        QString line = styleName(style) + ' ' + formName(outline.form);
        for (const Point& p : outline.points) line += ' ' + point(p);
        if (outline.form == SurfaceOutline::Form::Circle) line += QStringLiteral(" r%1").arg(outline.radius);
        log << line;
    }
    void drawHandle(Point centre, bool persistent) override {
        log << QStringLiteral("handle %1%2").arg(point(centre), persistent ? QString() : QStringLiteral(" transient"));
    }
    void drawLabel(Point at, const QString& text) override {
        log << QStringLiteral("label %1 %2").arg(point(at), text);
    }
    [[nodiscard]] float zoom() const override { return zHi; }
    [[nodiscard]] QSize size() const override { return surfaceSize; }
    [[nodiscard]] QImage persistentArea(const QRect& area) const override {
        QImage part(area.size(), QImage::Format_RGB32);
        part.fill(Qt::white);
        if (!backing.isNull()) {
            const QRect inside = area.intersected(backing.rect());
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    part.setPixel(x - area.left(), y - area.top(), backing.pixel(x, y));
        }
        return part;
    }

    // The log so far, emptied.
    QStringList take() {
        QStringList taken = log;
        log.clear();
        return taken;
    }

    static QString point(Point p) { return QStringLiteral("(%1,%2)").arg(p.x).arg(p.y); }

private:
    static QString styleName(const DrawStyle& s) {
        if (s == RedOutlineStyle) return QStringLiteral("red");
        if (s == CommittedStyle) return QStringLiteral("blue");
        if (s == ListHoverStyle) return QStringLiteral("hover");
        if (s == SelectedStyle) return QStringLiteral("selected");
        return QStringLiteral("%1/%2/%3/%4/%5")
            .arg(s.persistent ? 1 : 0)
            .arg(s.penWidth)
            .arg(s.colour)
            .arg(s.fillStyle)
            .arg(s.fillColour) +
               (s.dashed ? QStringLiteral(" dashed") : QString());
    }
    static QString formName(SurfaceOutline::Form form) {
        switch (form) {
            case SurfaceOutline::Form::Polygon:
                return QStringLiteral("polygon");
            case SurfaceOutline::Form::Polyline:
                return QStringLiteral("polyline");
            case SurfaceOutline::Form::Box:
                return QStringLiteral("box");
            case SurfaceOutline::Form::Circle:
                return QStringLiteral("circle");
        }
        return {};
    }
};
