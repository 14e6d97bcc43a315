/*
 * Generates one synthetic comic page together with its exact panel polygons from a single mt19937
 * seed. The content rectangle is cut recursively into convex pieces: rows and then panels, or a
 * tall panel beside a stack. Each final piece is recorded as a leaf in `leaves_` for drawing and
 * in `all_` for truth. Both reading orders are built in step with the cuts by combining index
 * lists with `down` and `beside`. Drawing follows: art and frames, then insets spliced into the
 * orders, then balloons. Scanned and 20-megapixel pages are then turned and noised with the truth
 * turned alongside, and some pages are JPEG round-tripped. Every choice comes from one random
 * stream consumed in a fixed order, so reordering any draw changes every page made from a given
 * seed.
 */
#include "panel_pages.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <random>

#include "core/detect/convex_piece.h"

namespace bench {

namespace {

// Appearance and layout settings, chosen once per page by `styleOf` and read by the cutting and
// drawing steps.
struct Style {
    QColor paper = Qt::white;
    QColor frame = Qt::black;
    bool framed = true;
    bool slanted = false;
    bool columns = false;
    double gutterMin = 0.004;  // shares of the page width
    double gutterMax = 0.06;
};

// One panel to draw and where it sits in both reading orders.
struct Leaf {
    // The polygon that is filled and framed; when `framed` is false only the art is drawn, with no
    // frame line.
    QPolygonF outline;
    bool framed = true;
};

class PageMaker {
public:
    PageMaker(PageKind kind, std::uint32_t seed) : kind_(kind), random_(seed) {}

    PanelPage make() {
        const bool large = kind_ == PageKind::Large;
        // 20-megapixel pages are 3650 by 5480 pixels; other pages are 1000 to 1500 pixels wide and
        // 1.35 to 1.5 times as tall.
        const int width = large ? 3650 : uniformInt(1000, 1500);
        const int height = large ? 5480 : static_cast<int>(width * uniform(1.35, 1.5));
        Style style = styleOf();
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(style.paper);
        // Grain goes on before the panels, so only the gutters and margins keep it.
        if (kind_ == PageKind::Textured) texture(image);
        PanelPage page;
        // Only western pages are read left to right, but both truth orders are stored for every
        // kind.
        page.readLeftToRight = kind_ == PageKind::Western;
        // A splash page has a single truth panel, the whole page, with gradient art.
        if (kind_ == PageKind::Splash) {
            QPainter painter(&image);
            const QPolygonF whole(QRectF(0, 0, width, height));
            art(painter, whole, false, style.paper);
            page.rightToLeft = page.leftToRight = {whole};
        } else {
            layOut(style, width, height);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            for (const Leaf& leaf : leaves_) drawPanel(painter, leaf, style);
            addInsets(painter, style);
            // After the insets so that balloons may also cover inset frames. The 30% draw happens
            // only for kinds outside the listed ones, because of short-circuit evaluation.
            if (kind_ == PageKind::Balloons || kind_ == PageKind::Scanned || kind_ == PageKind::Large || chance(0.3))
                addBalloons(painter, width);
            // The order lists hold indices into `all_`, which includes the insets as well as the
            // leaves.
            for (const int i : orderRtl_) page.rightToLeft.push_back(all_[static_cast<std::size_t>(i)]);
            for (const int i : orderLtr_) page.leftToRight.push_back(all_[static_cast<std::size_t>(i)]);
        }
        // Must come before the truth is finished, since turning the page also moves the truth
        // polygons.
        if (kind_ == PageKind::Scanned || kind_ == PageKind::Large) scan(image, page, style.paper);
        // The 50% draw is made only for kinds other than scanned and 20 MP, again because of
        // short-circuit evaluation.
        if (kind_ == PageKind::Scanned || kind_ == PageKind::Large || chance(0.5)) image = jpegRoundTrip(image, 70);
        page.image = image;
        return page;
    }

private:
    // A fresh distribution is built on every call; the real-valued draw lies in [low, high).
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    int uniformInt(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(double p) { return uniform(0, 1) < p; }

    Style styleOf() {
        Style style;
        style.slanted = kind_ == PageKind::Slanted;
        // Columns pages always have stacked panels in rows, western pages never do, and the other
        // kinds do 25% of the time.
        style.columns = kind_ == PageKind::Columns || (kind_ != PageKind::Western && chance(0.25));
        style.framed = kind_ != PageKind::Frameless;
        if (kind_ == PageKind::Western) {
            style.gutterMin = 0.012;
            style.gutterMax = 0.03;
        }
        if (kind_ == PageKind::Dark) {
            style.paper = QColor(uniformInt(0, 25), uniformInt(0, 25), uniformInt(0, 25));
            style.frame = Qt::white;
            // Dark pages use white frames, and only half of them have frames at all.
            style.framed = chance(0.5);
        }
        if (kind_ == PageKind::Coloured) style.paper = QColor::fromHsv(uniformInt(0, 359), uniformInt(40, 160), uniformInt(170, 250));
        if (kind_ == PageKind::Textured) style.paper = QColor(uniformInt(225, 245), uniformInt(215, 235), uniformInt(190, 215));
        return style;
    }

    double gutter(const Style& style, int width) {
        // Log-uniform between the two shares. On a 1000-pixel page with the defaults, gutters run
        // from 4 to 60 pixels and the geometric middle is about 15.5.
        return width * std::exp(uniform(std::log(style.gutterMin), std::log(style.gutterMax)));
    }

    double slope(const Style& style) {
        // Styles that are not slanted always cut straight. Slanted pages still cut straight 35% of
        // the time and otherwise use a slope of 0.03 to 0.25 of either sign.
        if (!style.slanted || chance(0.35)) return 0;
        return uniform(0.03, 0.25) * (chance(0.5) ? 1 : -1);
    }

    // Cuts `piece` across at `share` of its height: the upper and lower parts.
    std::pair<ConvexPiece, ConvexPiece> cutAcross(const ConvexPiece& piece, double share, double g, double s) {
        const QRectF box = pieceBounds(piece);
        const double y = box.top() + box.height() * share;
        const double norm = std::sqrt(1 + s * s);
        // The cut passes through (centre x, y) with y rising by `s` per unit of x. Normalising (a,
        // b) means that shifting c by g/2 each way moves the line g/2 perpendicular to itself,
        // leaving a gap of g between the parts; with s = 0 the parts end at y - g/2 and y + g/2.
        const CutLine line{-s / norm, 1 / norm, (y - s * box.center().x()) / norm};
        return {keepBelow(piece, {line.a, line.b, line.c - g / 2}), keepAbove(piece, {line.a, line.b, line.c + g / 2})};
    }

    // Cuts `piece` down at `share` of its width: the left and right parts.
    std::pair<ConvexPiece, ConvexPiece> cutDown(const ConvexPiece& piece, double share, double g, double s) {
        const QRectF box = pieceBounds(piece);
        const double x = box.left() + box.width() * share;
        const double norm = std::sqrt(1 + s * s);
        // The same construction turned sideways: the cut passes through (x, centre y) with x
        // changing by `s` per unit of y.
        const CutLine line{1 / norm, -s / norm, (x - s * box.center().y()) / norm};
        return {keepBelow(piece, {line.a, line.b, line.c - g / 2}), keepAbove(piece, {line.a, line.b, line.c + g / 2})};
    }

    // Reading orders are built as the layout is: a list of leaf indices per piece.
    struct Orders {
        std::vector<int> rtl;
        std::vector<int> ltr;
    };

    // Each leaf is pushed to `leaves_` and `all_` together, so a leaf's index in `leaves_` equals
    // its truth index in `all_` as long as no inset has been added yet. `addInsets` relies on
    // this.
    Orders leaf(const ConvexPiece& piece, bool framed) {
        QPolygonF polygon;
        for (const QPointF& p : piece) polygon << p;
        leaves_.push_back({polygon, framed});
        const int index = static_cast<int>(all_.size());
        all_.push_back(polygon);
        return {{index}, {index}};
    }

    // Stacking: the top group is read before the bottom group in both directions.
    static Orders down(const Orders& top, const Orders& bottom) {
        Orders o = top;
        o.rtl.insert(o.rtl.end(), bottom.rtl.begin(), bottom.rtl.end());
        o.ltr.insert(o.ltr.end(), bottom.ltr.begin(), bottom.ltr.end());
        return o;
    }

    // Side by side: right to left reads the right group first and left to right reads the left
    // group first. With left {0} and right {1}, rtl is {1,0} and ltr is {0,1}.
    static Orders beside(const Orders& left, const Orders& right) {
        Orders o;
        o.rtl = right.rtl;
        o.rtl.insert(o.rtl.end(), left.rtl.begin(), left.rtl.end());
        o.ltr = left.ltr;
        o.ltr.insert(o.ltr.end(), right.ltr.begin(), right.ltr.end());
        return o;
    }

    bool framedLeaf(const Style& style, const ConvexPiece& piece, int width, int height) {
        if (!style.framed) return false;
        // Only bleed pages drop frames, and only for pieces reaching within half a pixel of a page
        // edge.
        if (kind_ != PageKind::Bleed) return true;
        for (const QPointF& p : piece)
            if (p.x() <= 0.5 || p.y() <= 0.5 || p.x() >= width - 0.5 || p.y() >= height - 0.5) return false;
        return true;
    }

    // A row: one to three panels side by side, one of them perhaps two stacked.
    Orders row(const ConvexPiece& piece, const Style& style, int width, int height) {
        const int count = kind_ == PageKind::Western ? uniformInt(2, 3) : uniformInt(1, 3);
        std::vector<ConvexPiece> parts;
        ConvexPiece rest = piece;
        for (int i = count; i > 1; --i) {
            // Each cut takes about 1/i of the remaining width, so with three panels it cuts near a
            // third and then near half of the rest. `parts` ends up ordered from left to right.
            auto [left, right] = cutDown(rest, uniform(0.7, 1.3) / i, gutter(style, width), slope(style));
            parts.push_back(left);
            rest = right;
        }
        parts.push_back(rest);
        // Stacking needs the columns style and at least two panels, so a single-panel row is never
        // split.
        const int stacked = style.columns && count > 1 ? uniformInt(0, count - 1) : -1;
        Orders orders;
        for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
            const ConvexPiece& part = parts[static_cast<std::size_t>(i)];
            Orders here;
            if (i == stacked) {
                auto [top, bottom] = cutAcross(part, uniform(0.35, 0.65), gutter(style, width), slope(style));
                here = down(leaf(top, framedLeaf(style, top, width, height)),
                            leaf(bottom, framedLeaf(style, bottom, width, height)));
            } else {
                here = leaf(part, framedLeaf(style, part, width, height));
            }
            // Folding with `beside` puts the later, more rightward parts first in right-to-left
            // order.
            orders = i == 0 ? here : beside(orders, here);
        }
        return orders;
    }

    Orders rows(const ConvexPiece& piece, const Style& style, int width, int height) {
        // Two to four rows, each cut off the top at about 1/i of the remaining height.
        const int count = uniformInt(2, 4);
        Orders orders;
        ConvexPiece rest = piece;
        for (int i = count; i > 0; --i) {
            ConvexPiece part = rest;
            if (i > 1) {
                auto [top, bottom] = cutAcross(rest, uniform(0.75, 1.25) / i, gutter(style, width), slope(style));
                part = top;
                rest = bottom;
            }
            const Orders here = row(part, style, width, height);
            orders = i == count ? here : down(orders, here);
        }
        return orders;
    }

    void layOut(const Style& style, int width, int height) {
        const bool bleed = kind_ == PageKind::Bleed;
        // Each side draws its own margin of 4 to 8% of the dimension. On bleed pages each side
        // instead has an even chance of no margin at all.
        auto margin = [&](int size) { return bleed && chance(0.5) ? 0.0 : size * uniform(0.04, 0.08); };
        const double left = margin(width), right = width - margin(width);
        const double top = margin(height), bottom = height - margin(height);
        const ConvexPiece content = rectanglePiece(left, top, right, bottom);
        Orders orders;
        // Half of the columns pages get this layout and the rest fall back to rows. A tall right
        // panel is cut at 55 to 70%, so it takes 30 to 45% of the width.
        if (kind_ == PageKind::Columns && chance(0.5)) {
            // A tall panel on one side, rows on the other.
            const bool tallRight = chance(0.5);
            auto [l, r] = cutDown(content, tallRight ? uniform(0.55, 0.7) : uniform(0.3, 0.45), gutter(style, width), 0);
            const ConvexPiece& tall = tallRight ? r : l;
            const ConvexPiece& other = tallRight ? l : r;
            Orders tallOrders = leaf(tall, framedLeaf(style, tall, width, height));
            Orders stackOrders;
            ConvexPiece rest = other;
            const int count = uniformInt(2, 3);
            for (int i = count; i > 0; --i) {
                ConvexPiece part = rest;
                if (i > 1) {
                    auto [a, b] = cutAcross(rest, uniform(0.8, 1.2) / i, gutter(style, width), 0);
                    part = a;
                    rest = b;
                }
                const Orders here = leaf(part, framedLeaf(style, part, width, height));
                stackOrders = i == count ? here : down(stackOrders, here);
            }
            // The left group is always the first argument, so both reading orders stay correct
            // whichever side the tall panel is on.
            orders = tallRight ? beside(stackOrders, tallOrders) : beside(tallOrders, stackOrders);
        } else {
            orders = rows(content, style, width, height);
        }
        // Kept as members so that `addInsets` can splice insets into them after drawing.
        orderRtl_ = orders.rtl;
        orderLtr_ = orders.ltr;
    }

    QColor tone(const QColor& paper, int minDistance) {
        for (;;) {
            // Keeps drawing until some channel is at least `minDistance` from the paper. For 70 a
            // match always exists, since every paper channel lies at least 97 away from one end of
            // 40 to 235.
            const QColor c(uniformInt(40, 235), uniformInt(40, 235), uniformInt(40, 235));
            const int d = std::max({std::abs(c.red() - paper.red()), std::abs(c.green() - paper.green()),
                                    std::abs(c.blue() - paper.blue())});
            if (d >= minDistance) return c;
        }
    }

    // Shapes, strokes and tones: the picture inside a panel.
    void art(QPainter& painter, const QPolygonF& outline, bool blankBase, const QColor& paper) {
        const QRectF box = outline.boundingRect();
        QPainterPath clip;
        clip.addPolygon(outline);
        clip.closeSubpath();
        painter.save();
        // Everything drawn below is clipped to the panel, so shapes placed anywhere in the
        // bounding box cannot spill into gutters.
        painter.setClipPath(clip);
        if (blankBase) {
            painter.fillPath(clip, Qt::white);
        } else {
            QLinearGradient g(box.topLeft(), box.bottomRight());
            g.setColorAt(0, tone(paper, 70));
            g.setColorAt(1, tone(paper, 70));
            painter.fillPath(clip, g);
        }
        const double unit = std::min(box.width(), box.height());
        const int shapes = uniformInt(3, 9);
        for (int i = 0; i < shapes; ++i) {
            const QPointF at(uniform(box.left(), box.right()), uniform(box.top(), box.bottom()));
            const int grey = uniformInt(60, 200);
            // The pen is 0.8% of the panel's shorter side, but never thinner than one pixel.
            painter.setPen(QPen(QColor(grey / 2, grey / 2, grey / 2), std::max(1.0, unit * 0.008)));
            switch (uniformInt(0, 3)) {
            case 0:
                painter.setBrush(QColor(grey, grey, grey));
                painter.drawEllipse(at, unit * uniform(0.05, 0.3), unit * uniform(0.05, 0.3));
                break;
            case 1:
                painter.drawLine(at, at + QPointF(uniform(-1, 1) * unit, uniform(-1, 1) * unit));
                break;
            case 2: {
                // hatching
                for (int k = 0; k < 12; ++k)
                    painter.drawLine(at + QPointF(k * unit * 0.02, 0), at + QPointF(k * unit * 0.02 + unit * 0.1, unit * 0.15));
                break;
            }
            default:
                painter.setBrush(QColor(grey, grey, std::min(255, grey + 30)));
                painter.drawPolygon(QPolygonF({at, at + QPointF(unit * 0.3, unit * 0.1), at + QPointF(unit * 0.1, unit * 0.35)}));
            }
            // Cleared so that the next line and hatching shapes are drawn unfilled.
            painter.setBrush(Qt::NoBrush);
        }
        painter.restore();
    }

    void drawPanel(QPainter& painter, const Leaf& leaf, const Style& style) {
        // Framed panels get a plain white base half the time; unframed ones always get a gradient,
        // and the coin is tossed only for framed panels.
        art(painter, leaf.outline, leaf.framed && chance(0.5), style.paper);
        if (!leaf.framed) return;
        QPainterPath path;
        path.addPolygon(leaf.outline);
        path.closeSubpath();
        painter.save();
        // The pen is twice the frame width and clipped to the panel, so only the inner half of the
        // stroke shows and the frame stays inside the truth outline. The visible width is max(2,
        // 0.2 to 0.6% of the page width).
        painter.setClipPath(path);
        const double width = painter.device()->width() * uniform(0.002, 0.006);
        painter.setPen(QPen(style.frame, 2 * std::max(2.0, width)));
        painter.drawPath(path);
        painter.restore();
    }

    void addInsets(QPainter& painter, const Style& style) {
        // Insets pages always try, and other kinds try 10% of the time; the loop adds up to two
        // insets on insets pages and at most one otherwise.
        if (kind_ != PageKind::Insets && !chance(0.1)) return;
        const std::size_t panels = leaves_.size();
        int added = 0;
        for (std::size_t i = 0; i < panels && added < 2; ++i) {
            const QRectF box = leaves_[i].outline.boundingRect();
            // Only panels at least 30% of the page width and 15% of the page height can hold an
            // inset.
            if (box.width() < painter.device()->width() * 0.3 || box.height() < painter.device()->height() * 0.15) continue;
            if (kind_ != PageKind::Insets && added > 0) break;
            const double w = box.width() * uniform(0.25, 0.45);
            const double h = box.height() * uniform(0.25, 0.45);
            // The inset takes 25 to 45% of the host's size and sits 8% in from the left or right
            // and 10% in from the top or bottom.
            const double x = chance(0.5) ? box.left() + box.width() * 0.08 : box.right() - box.width() * 0.08 - w;
            const double y = chance(0.5) ? box.top() + box.height() * 0.1 : box.bottom() - box.height() * 0.1 - h;
            const QRectF inset(x, y, w, h);
            const double gap = painter.device()->width() * 0.006;
            // A paper-coloured border of 0.6% of the page width sets the inset apart from the
            // host's art.
            painter.fillRect(inset.adjusted(-gap, -gap, gap, gap), style.paper);
            const QPolygonF outline(inset);
            art(painter, outline, chance(0.5), style.paper);
            painter.save();
            QPainterPath path;
            path.addRect(inset);
            painter.setClipPath(path);
            // White frames stay white, as on dark pages; every other frame colour becomes black.
            painter.setPen(QPen(style.frame == Qt::white ? QColor(Qt::white) : QColor(Qt::black), painter.device()->width() * 0.008));
            painter.drawRect(inset);
            painter.restore();
            // read right after the panel holding it
            const int index = static_cast<int>(all_.size());
            all_.push_back(outline);
            for (auto* order : {&orderRtl_, &orderLtr_}) {
                const auto at = std::find(order->begin(), order->end(), static_cast<int>(i));
                // `i` is a leaf index, which equals its truth index, so the inset is placed right
                // after its host in both orders.
                order->insert(at + 1, index);
            }
            ++added;
        }
    }

    void addBalloons(QPainter& painter, int width) {
        // Each balloon is centred on a random point along a random edge of a random leaf, so it
        // straddles a frame or gutter. `leaves_` must not be empty here.
        const int count = uniformInt(2, 5);
        for (int i = 0; i < count; ++i) {
            const QPolygonF& outline = leaves_[static_cast<std::size_t>(uniformInt(0, int(leaves_.size()) - 1))].outline;
            const int corner = uniformInt(0, int(outline.size()) - 1);
            const QPointF a = outline[corner];
            const QPointF b = outline[(corner + 1) % outline.size()];
            const QPointF at = a + (b - a) * uniform(0.25, 0.75);
            const double rx = width * uniform(0.03, 0.06);
            const double ry = width * uniform(0.04, 0.08);
            const bool outlined = chance(0.7);
            painter.setPen(outlined ? QPen(Qt::black, std::max(1.5, width * 0.0015)) : QPen(Qt::NoPen));
            painter.setBrush(Qt::white);
            painter.drawEllipse(at, rx, ry);
            painter.setPen(QPen(Qt::black, std::max(1.5, width * 0.002)));
            // Five vertical strokes of random length inside the balloon stand in for text.
            for (int k = -2; k <= 2; ++k)
                painter.drawLine(at + QPointF(k * rx * 0.25, -ry * 0.5), at + QPointF(k * rx * 0.25, ry * uniform(0, 0.5)));
            painter.setBrush(Qt::NoBrush);
        }
    }

    void texture(QImage& image) {
        std::normal_distribution<double> grain(0, 7);
        const double period = uniform(6, 20);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // The grain is Gaussian with standard deviation 7, plus a diagonal wave of
                // amplitude 5 and a period of 6 to 20 pixels; each channel is clamped to 0..255.
                const int d = static_cast<int>(grain(random_) + 5 * std::sin((x + y) / period));
                const QRgb p = line[x];
                line[x] = qRgb(std::clamp(qRed(p) + d, 0, 255), std::clamp(qGreen(p) + d, 0, 255), std::clamp(qBlue(p) + d, 0, 255));
            }
        }
    }

    // Turns the page by up to a degree about its middle (truth with it) and adds noise.
    void scan(QImage& image, PanelPage& page, const QColor& paper) {
        const double degrees = uniform(-1, 1);
        QTransform turn;
        turn.translate(image.width() / 2.0, image.height() / 2.0);
        turn.rotate(degrees);
        // The translations make the rotation turn about the page centre rather than the origin.
        turn.translate(-image.width() / 2.0, -image.height() / 2.0);
        QImage turned(image.size(), QImage::Format_RGB32);
        // Corners uncovered by the turned page are filled with paper colour.
        turned.fill(paper);
        {
            QPainter painter(&turned);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setTransform(turn);
            painter.drawImage(0, 0, image);
        }
        const QPolygonF whole(QRectF(0, 0, image.width(), image.height()));
        for (auto* order : {&page.rightToLeft, &page.leftToRight})
            for (QPolygonF& polygon : *order) polygon = turn.map(polygon).intersected(whole);
        std::normal_distribution<double> noise(0, 6);
        for (int y = 0; y < turned.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(turned.scanLine(y));
            // 20-megapixel pages add noise to only every fourth pixel of each line.
            for (int x = 0; x < turned.width(); x += 1 + (kind_ == PageKind::Large ? 3 : 0)) {
                const int d = static_cast<int>(noise(random_));
                const QRgb p = line[x];
                line[x] = qRgb(std::clamp(qRed(p) + d, 0, 255), std::clamp(qGreen(p) + d, 0, 255), std::clamp(qBlue(p) + d, 0, 255));
            }
        }
        image = turned;
    }

    static QImage jpegRoundTrip(const QImage& image, int quality) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", quality);
        // Encoding to memory and decoding again leaves only the compression artefacts as a change
        // to the page.
        return QImage::fromData(bytes, "JPG");
    }

    PageKind kind_;
    std::mt19937 random_;
    std::vector<Leaf> leaves_;
    std::vector<QPolygonF> all_;
    std::vector<int> orderRtl_;
    std::vector<int> orderLtr_;
};

}  // namespace

const char* pageKindName(PageKind kind) {
    switch (kind) {
    case PageKind::Western: return "simple western (ltr)";
    case PageKind::Manga: return "manga rows";
    case PageKind::Columns: return "columns";
    case PageKind::Slanted: return "slanted gutters";
    case PageKind::Frameless: return "frameless";
    case PageKind::Bleed: return "bleeds";
    case PageKind::Insets: return "insets";
    case PageKind::Balloons: return "balloons";
    case PageKind::Dark: return "dark pages";
    case PageKind::Coloured: return "coloured paper";
    case PageKind::Textured: return "textured paper";
    case PageKind::Scanned: return "scanned (turn, noise, JPEG 70)";
    case PageKind::Splash: return "splash";
    case PageKind::Large: return "20 MP pages";
    }
    // Reached only for a value outside the listed kinds.
    return "";
}

// A new maker per call, so no state carries over between pages.
PanelPage makePanelPage(PageKind kind, std::uint32_t seed) { return PageMaker(kind, seed).make(); }

}  // namespace bench
