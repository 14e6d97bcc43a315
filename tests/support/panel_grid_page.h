#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

// Writes a real JPEG page of 2 x 2 panels, light grey inside dark frames with
// white gutters and margins, as a scanned page shows them; returns the path.
inline QString writePanelGridPage(const QString& path, QSize size = {400, 560}) {
    constexpr int Margin = 24;
    constexpr int Gutter = 24;
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    const int width = (size.width() - 2 * Margin - Gutter) / 2;
    const int height = (size.height() - 2 * Margin - Gutter) / 2;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            const QRect panel(Margin + column * (width + Gutter), Margin + row * (height + Gutter), width,
                              height);
            painter.fillRect(panel, QColor(205, 205, 205));
            painter.setPen(QPen(Qt::black, 4));
            painter.drawRect(panel.adjusted(2, 2, -2, -2));
            painter.drawLine(panel.center(), panel.bottomRight() - QPoint(12, 12));
        }
    painter.end();
    page.save(path, "JPG", 95);
    return path;
}
