/*
 * Draws four comic pages for the sample work with QPainter and writes them as page1.jpg to
 * page4.jpg into the folder named on the command line. Each page function calls panel() once per
 * frame, passing a scene built from the small drawing helpers. panel() clips the scene to the
 * frame and then draws the frame's border. Every position is a fixed number in the page's 1600 by
 * 2400 pixel space, so each run draws the same pictures.
 */
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QSaveFile>

#include <cstdio>
#include <functional>
#include <vector>

// A build step: draws the four pages of the sample work, simple comic pages
// with panels, shapes and balloons, all made here. It is not part of
// tavrel-cli, so that the tool starts without the GUI libraries. The regions of tools/sample/sample.json
// frame the panels and the shapes drawn at these coordinates.
namespace {

// Page size in pixels, and the width of each panel's border.
constexpr int kWidth = 1600;
constexpr int kHeight = 2400;
constexpr int kBorder = 8;

const QColor kInk(20, 20, 20);

QFont font(int pixels, bool bold = true) {
    QFont f(QStringLiteral("IPAGothic"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The scene is clipped to the outline so that nothing spills into the gutters. The border is drawn
// after restore() removes the clip, so it lies over the scene and neither half of its width is
// cut.
void panel(QPainter& p, const QPolygon& outline, const std::function<void()>& scene) {
    p.save();
    QPainterPath clip;
    clip.addPolygon(outline);
    p.setClipPath(clip);
    scene();
    p.restore();
    p.setPen(QPen(kInk, kBorder, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(outline);
}

QPolygon box(int x, int y, int w, int h) {
    // The polygon takes QRect's inclusive corners: box(80, 80, 1440, 620) has corners (80, 80),
    // (1519, 80), (1519, 699) and (80, 699).
    return QPolygon(QRect(x, y, w, h));
}

void sky(QPainter& p, const QRect& r, QColor top, QColor bottom) {
    // The gradient runs from the rectangle's top to its bottom edge, so top is the colour at the
    // top.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

void disc(QPainter& p, QPoint centre, int radius, QColor fill, int pen = 6) {
    p.setPen(QPen(kInk, pen));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
}

void shape(QPainter& p, const QPolygon& outline, QColor fill) {
    p.setPen(QPen(kInk, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPolygon(outline);
}

// The eyes sit a third of the radius to each side and a fifth above the centre. With r = 180 they
// are at (±60, -36) with radii 18 by 25.
void face(QPainter& p, QPoint c, int r, bool surprised = false) {
    disc(p, c, r, QColor(255, 224, 189));
    p.setBrush(kInk);
    p.drawEllipse(c + QPoint(-r / 3, -r / 5), r / 10, r / 7);
    p.drawEllipse(c + QPoint(r / 3, -r / 5), r / 10, r / 7);
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, so the smile starts at 200° and sweeps 140° across the
    // face's lower half. A surprised face gets an open mouth instead.
    if (surprised)
        p.drawEllipse(c + QPoint(0, r / 3), r / 6, r / 5);
    else
        p.drawArc(QRect(c.x() - r / 2, c.y(), r, r / 2), 200 * 16, 140 * 16);
}

void balloon(QPainter& p, const QRect& r, QPoint tail, const QString& text) {
    p.setPen(QPen(kInk, 6));
    p.setBrush(Qt::white);
    QPainterPath path;
    path.addEllipse(r);
    // The tail is a triangle from two points 30 pixels either side of the centre, a third of the
    // height down, to tail. simplified() merges it with the ellipse into one outline, so no seam
    // shows inside.
    QPolygon pointer(
        {r.center() + QPoint(-30, r.height() / 3), tail, r.center() + QPoint(30, r.height() / 3)});
    path.addPolygon(pointer);
    p.drawPath(path.simplified());
    // The text is a quarter of the balloon's height: a 220 pixel balloon gets 55 pixel text.
    p.setFont(font(r.height() / 4));
    p.drawText(r, Qt::AlignCenter, text);
}

void mountains(QPainter& p, int baseY) {
    shape(p,
          QPolygon({{0, baseY}, {420, baseY - 420}, {700, baseY - 180}, {1050, baseY - 520}, {1600, baseY}}),
          QColor(96, 140, 110));
}

void buildings(QPainter& p, const QRect& r) {
    const int widths[] = {120, 160, 100, 180, 140};
    const int heights[] = {420, 600, 340, 520, 460};
    int x = r.left() + 20;
    // Buildings stand on the rectangle's bottom, 10 pixels apart, starting 20 pixels in. Their
    // windows repeat every 45 pixels across and 70 down, kept clear of each building's edges.
    for (int i = 0; i < 5; ++i) {
        const QRect b(x, r.bottom() - heights[i], widths[i], heights[i]);
        shape(p, QPolygon(b), QColor(150 + i * 15, 160, 190 - i * 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 150));
        for (int wy = b.top() + 30; wy < b.bottom() - 40; wy += 70)
            for (int wx = b.left() + 20; wx < b.right() - 30; wx += 45) p.drawRect(wx, wy, 22, 34);
        x += widths[i] + 10;
    }
}

void stars(QPainter& p, const QRect& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 200));
    // Multiplying by 379 and 211 and taking the remainder scatters the 40 stars without
    // randomness. Star 1 lands at (left + 379, top + 211).
    for (int i = 0; i < 40; ++i)
        p.drawEllipse(QPoint(r.left() + (i * 379) % r.width(), r.top() + (i * 211) % r.height()), 5, 5);
}

void speedLines(QPainter& p, const QRect& r) {
    p.setPen(QPen(QColor(80, 80, 80), 4));
    // Lines start 55 pixels apart, and their lengths vary from 300 to 699 through (y * 7) % 400.
    for (int y = r.top() + 40; y < r.bottom(); y += 55)
        p.drawLine(r.left(), y, r.left() + 300 + (y * 7) % 400, y);
}

void page1(QPainter& p) {
    panel(p, box(80, 80, 1440, 620), [&] {
        sky(p, QRect(80, 80, 1440, 620), QColor(120, 180, 240), QColor(230, 240, 255));
        disc(p, QPoint(1250, 260), 120, QColor(255, 200, 60));
        mountains(p, 700);
        p.setPen(kInk);
        p.setFont(font(170));
        p.drawText(QRect(140, 140, 900, 220), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TAVREL"));
        p.setFont(font(70));
        p.drawText(QRect(150, 350, 900, 100), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("はじめてのコマ演出"));
    });
    panel(p, box(80, 740, 700, 820), [&] {
        p.fillRect(QRect(80, 740, 700, 820), QColor(250, 235, 215));
        face(p, QPoint(430, 1200), 180);
        balloon(p, QRect(120, 790, 560, 220), QPoint(380, 1030), QStringLiteral("こんにちは！"));
    });
    panel(p, box(820, 740, 700, 820), [&] {
        sky(p, QRect(820, 740, 700, 820), QColor(255, 170, 120), QColor(255, 230, 200));
        buildings(p, QRect(820, 740, 700, 800));
    });
    panel(p, box(80, 1600, 1440, 720), [&] {
        sky(p, QRect(80, 1600, 1440, 720), QColor(170, 220, 250), QColor(240, 250, 255));
        p.fillRect(QRect(80, 2080, 1440, 240), QColor(120, 190, 90));
        shape(p, QPolygon(QRect(300, 1860, 420, 300)), QColor(240, 220, 170));
        shape(p, QPolygon({{260, 1870}, {510, 1680}, {760, 1870}}), QColor(200, 80, 70));
        shape(p, QPolygon(QRect(1160, 1960, 60, 200)), QColor(130, 90, 50));
        disc(p, QPoint(1190, 1880), 130, QColor(80, 170, 80));
    });
}

void page2(QPainter& p) {
    panel(p, box(80, 80, 1440, 700), [&] {
        sky(p, QRect(80, 80, 1440, 700), QColor(20, 30, 80), QColor(60, 70, 140));
        stars(p, QRect(80, 80, 1440, 700));
        disc(p, QPoint(400, 330), 150, QColor(250, 245, 200));
        p.setPen(Qt::white);
        p.setFont(font(90));
        p.drawText(QRect(700, 450, 780, 200), Qt::AlignCenter, QStringLiteral("その夜…"));
    });
    panel(p, box(80, 820, 1440, 700), [&] {
        p.fillRect(QRect(80, 820, 1440, 700), QColor(235, 230, 250));
        face(p, QPoint(420, 1300), 170);
        face(p, QPoint(1180, 1300), 170, true);
        balloon(p, QRect(140, 860, 520, 200), QPoint(400, 1100), QStringLiteral("見て！"));
        balloon(p, QRect(900, 860, 560, 200), QPoint(1150, 1100), QStringLiteral("えっ？"));
    });
    panel(p, box(80, 1560, 1440, 760), [&] {
        sky(p, QRect(80, 1560, 1440, 760), QColor(200, 230, 255), QColor(60, 130, 200));
        shape(p, QPolygon({{500, 2000}, {1100, 2000}, {1000, 2120}, {600, 2120}}), QColor(170, 100, 60));
        shape(p, QPolygon({{790, 1700}, {790, 1980}, {1020, 1980}}), Qt::white);
        p.setPen(QPen(QColor(30, 80, 160), 10));
        for (int x = 80; x < 1520; x += 120) p.drawArc(QRect(x, 2120, 120, 60), 0, 180 * 16);
    });
}

void page3(QPainter& p) {
    panel(p, QPolygon({{80, 80}, {1520, 80}, {1520, 900}, {80, 1100}}), [&] {
        sky(p, QRect(80, 80, 1440, 1020), QColor(250, 200, 120), QColor(255, 240, 210));
        disc(p, QPoint(800, 420), 200, QColor(255, 120, 60));
        p.setPen(kInk);
        p.setFont(font(110));
        p.drawText(QRect(140, 120, 800, 160), Qt::AlignLeft, QStringLiteral("ドーン！"));
    });
    panel(p, QPolygon({{80, 1140}, {1520, 940}, {1520, 1600}, {80, 1600}}), [&] {
        // The fill starts at 940, the top of the slanted edge, so the clip leaves no corner
        // unpainted.
        p.fillRect(QRect(80, 940, 1440, 660), QColor(240, 240, 240));
        speedLines(p, QRect(80, 1150, 800, 450));
        face(p, QPoint(1100, 1350), 150);
        shape(p, QPolygon({{1000, 1480}, {1200, 1480}, {1260, 1590}, {940, 1590}}), QColor(70, 110, 200));
    });
    panel(p, box(80, 1640, 700, 680), [&] {
        p.fillRect(QRect(80, 1640, 700, 680), QColor(255, 245, 230));
        face(p, QPoint(430, 1980), 240, true);
    });
    panel(p, box(820, 1640, 700, 680), [&] {
        p.fillRect(QRect(820, 1640, 700, 680), QColor(230, 250, 240));
        balloon(p, QRect(900, 1760, 540, 420), QPoint(1000, 2280), QStringLiteral("！？"));
    });
}

void page4(QPainter& p) {
    panel(p, box(80, 80, 1440, 1700), [&] {
        sky(p, QRect(80, 80, 1440, 1700), QColor(10, 10, 40), QColor(40, 30, 90));
        const QPoint bursts[] = {{450, 500}, {1150, 700}, {700, 1200}};
        const QColor colours[] = {QColor(255, 90, 90), QColor(90, 200, 255), QColor(255, 220, 80)};
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(colours[i], 10, Qt::SolidLine, Qt::RoundCap));
            // Each burst has 18 rays of length 260, one every 20°. Drawing from 30% of a ray
            // leaves a hole of radius 78 at the burst's centre.
            for (int a = 0; a < 360; a += 20) {
                QLineF ray = QLineF::fromPolar(260, a);
                ray.translate(bursts[i]);
                p.drawLine(QLineF(ray.pointAt(0.3), ray.p2()));
            }
        }
        shape(p, QPolygon({{80, 1780}, {80, 1500}, {500, 1380}, {1000, 1460}, {1520, 1340}, {1520, 1780}}),
              QColor(30, 30, 50));
    });
    panel(p, box(80, 1820, 1440, 500), [&] {
        p.fillRect(QRect(80, 1820, 1440, 500), Qt::white);
        face(p, QPoint(330, 2070), 170);
        p.setPen(kInk);
        p.setFont(font(150));
        p.drawText(QRect(560, 1880, 900, 380), Qt::AlignCenter, QStringLiteral("おわり"));
    });
}

// number must be 1 to 4, since it indexes the four page functions.
QImage drawPage(int number) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const std::function<void(QPainter&)> pages[] = {page1, page2, page3, page4};
    pages[number - 1](p);
    // Painting ends before the image is returned, so every stroke is in it.
    p.end();
    return image;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform keeps the build free of any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application has to exist before any font or text drawing.
    const QGuiApplication app(argc, argv);
    // The argument check comes after the application is built. A usage error exits with 2 and a
    // file error with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavrel-sample-pages DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot create folder %s\n", qPrintable(dir.path()));
        return 1;
    }
    for (int number = 1; number <= 4; ++number) {
        const QString path = dir.filePath(QStringLiteral("page%1.jpg").arg(number));
        QSaveFile file(path);
        // Each step runs only when the one before it succeeded, at JPEG quality 85. QSaveFile
        // writes elsewhere first and replaces the page only on commit, so a failed run leaves no
        // half-written image.
        if (!file.open(QIODevice::WriteOnly) || !drawPage(number).save(&file, "JPG", 85) || !file.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
