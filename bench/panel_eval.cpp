// panel_eval: scores the panel detector on synthetic pages with exact truth.
// For each kind of page: precision, recall and F1 of panels matched one to
// one at IoU >= 0.90 and >= 0.75, the share of fully matched pages (every
// panel matched at 0.75, nothing extra) read in exactly the right order, and
// the detector's time per page (decoding excluded).
//   panel_eval [pages-per-kind] [seed]

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <map>

#include "core/detect/panel_detector.h"
#include "panel_pages.h"

namespace {

// Intersection over union of two polygons, rasterised on a grid of about
// 200 cells over their joint bounds.
double polygonIou(const QPolygonF& a, const QPolygonF& b) {
    // The grid's longer side is 200 cells and two extra cells absorb rounding; for joint bounds of
    // 1000 by 500 the cell is 5 units and the images are 202 by 102 pixels. Empty joint bounds
    // (both polygons degenerate) score 0.
    const QRectF joint = a.boundingRect().united(b.boundingRect());
    if (joint.isEmpty()) return 0;
    const double cell = std::max(joint.width(), joint.height()) / 200;
    const QSize size(static_cast<int>(joint.width() / cell) + 2, static_cast<int>(joint.height() / cell) + 2);
    QImage first(size, QImage::Format_Grayscale8);
    QImage second(size, QImage::Format_Grayscale8);
    for (auto [image, polygon] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
        image->fill(0);
        QPainter painter(image);
        // The translate is applied first, in page units, so the joint top-left lands on pixel
        // (0,0); the scale then turns page units into cells.
        painter.scale(1 / cell, 1 / cell);
        painter.translate(-joint.topLeft());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPolygon(*polygon);
    }
    // Any nonzero pixel counts as covered. `both` is the intersection area and `either` the union,
    // both in cells.
    long both = 0, either = 0;
    for (int y = 0; y < size.height(); ++y) {
        const uchar* p = first.constScanLine(y);
        const uchar* q = second.constScanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            both += p[x] && q[x];
            either += p[x] || q[x];
        }
    }
    // If neither polygon covers a single cell, the result is 0 rather than a division by zero.
    return either ? double(both) / double(either) : 0;
}

// Turns a detector outline into a polygon so it can be compared with the truth polygons.
QPolygonF polygonOf(const std::vector<Point>& outline) {
    QPolygonF polygon;
    for (const Point& p : outline) polygon << QPointF(p.x, p.y);
    return polygon;
}

// Greedy one-to-one matching, best pairs first: truth index per found region (-1: none).
std::vector<int> match(const std::vector<QPolygonF>& found, const std::vector<QPolygonF>& truth, double minIou) {
    struct Pair {
        double iou;
        int f;
        int t;
    };
    // Pairs below `minIou` are never candidates, so a region can stay unmatched even when it
    // overlaps some truth.
    std::vector<Pair> pairs;
    for (int f = 0; f < int(found.size()); ++f)
        for (int t = 0; t < int(truth.size()); ++t) {
            const double iou = polygonIou(found[std::size_t(f)], truth[std::size_t(t)]);
            if (iou >= minIou) pairs.push_back({iou, f, t});
        }
    // Highest IoU first; equal IoUs may come out in any order because std::sort is not stable.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.iou > y.iou; });
    std::vector<int> truthOf(found.size(), -1);
    std::vector<bool> taken(truth.size(), false);
    // A pair is taken only if neither its found region nor its truth panel has been used, which
    // keeps the matching one to one.
    for (const Pair& p : pairs)
        if (truthOf[std::size_t(p.f)] < 0 && !taken[std::size_t(p.t)]) {
            truthOf[std::size_t(p.f)] = p.t;
            taken[std::size_t(p.t)] = true;
        }
    return truthOf;
}

// Totals for one page kind, or for all kinds once `add` has merged them; `ms` holds one detector
// time per page.
struct Score {
    long truth = 0;
    long found = 0;
    long matched90 = 0;
    long matched75 = 0;
    long pages = 0;
    long fullyMatched = 0;
    long ordered = 0;
    std::vector<double> ms;

    void add(const Score& o) {
        truth += o.truth;
        found += o.found;
        matched90 += o.matched90;
        matched75 += o.matched75;
        pages += o.pages;
        fullyMatched += o.fullyMatched;
        ordered += o.ordered;
        // The times are concatenated rather than averaged, so the overall row's median and
        // percentiles are taken over every page.
        ms.insert(ms.end(), o.ms.begin(), o.ms.end());
    }
};

// Precision is matched over found and recall is matched over truth. Either ratio is 0 when its
// denominator is 0, and F1 is 0 when both ratios are 0.
double f1(long matched, long found, long truth) {
    const double p = found ? double(matched) / found : 0;
    const double r = truth ? double(matched) / truth : 0;
    return p + r > 0 ? 2 * p * r / (p + r) : 0;
}

// `s` is taken by value, so sorting its times leaves the caller's copy untouched.
void printRow(const char* name, Score s) {
    std::sort(s.ms.begin(), s.ms.end());
    const double median = s.ms.empty() ? 0 : s.ms[s.ms.size() / 2];
    // For 20 times the index is min(19, 19) = 19; for 7 times it is min(6, 6) = 6, which is the
    // maximum.
    const double p95 = s.ms.empty() ? 0 : s.ms[std::min(s.ms.size() - 1, s.ms.size() * 95 / 100)];
    const double max = s.ms.empty() ? 0 : s.ms.back();
    std::printf("%-32s %5ld %5ld  P %.3f R %.3f F1 %.3f | P %.3f R %.3f F1 %.3f | %4ld/%-4ld %5.1f%% | %6.1f %6.1f %6.1f\n",
                name, s.pages, s.truth, s.found ? double(s.matched90) / s.found : 0,
                s.truth ? double(s.matched90) / s.truth : 0, f1(s.matched90, s.found, s.truth),
                s.found ? double(s.matched75) / s.found : 0, s.truth ? double(s.matched75) / s.truth : 0,
                f1(s.matched75, s.found, s.truth), s.ordered, s.fullyMatched,
                s.fullyMatched ? 100.0 * s.ordered / s.fullyMatched : 0, median, p95, max);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Runs without a display unless the caller has chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    // A non-numeric argument parses as 0 and is raised to 1 page per kind.
    const int perKind = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
    const std::uint32_t seed = argc > 2 ? static_cast<std::uint32_t>(std::atoll(argv[2])) : 20240611u;
    const bool verbose = qEnvironmentVariableIsSet("PANEL_EVAL_VERBOSE");
    std::printf("%-32s %5s %5s  %-32s| %-32s| %-17s| %s\n", "kind", "pages", "truth", "IoU >= 0.90", "IoU >= 0.75",
                "order right", "ms median p95 max");
    Score overall;
    for (const bench::PageKind kind : bench::AllPageKinds) {
        Score score;
        // 20-megapixel pages get half as many samples, but never fewer than one.
        const int pages = kind == bench::PageKind::Large ? std::max(1, perKind / 2) : perKind;
        for (int i = 0; i < pages; ++i) {
            // The seed is offset by page index and by kind, so each page can be rebuilt from the
            // command-line seed alone.
            const bench::PanelPage page = bench::makePanelPage(kind, seed + static_cast<std::uint32_t>(i) * 7919u + static_cast<std::uint32_t>(kind) * 104729u);
            const ReadingOrder order = page.readLeftToRight ? ReadingOrder::LeftToRight : ReadingOrder::RightToLeft;
            // The truth list is the one in the page's own reading order, so truth indices follow
            // that order.
            const std::vector<QPolygonF>& truth = page.readLeftToRight ? page.leftToRight : page.rightToLeft;
            QElapsedTimer timer;
            timer.start();
            const auto outlines = detectPanels(page.image, order);
            // Only `detectPanels` is timed; the page is already a decoded image in memory.
            score.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            std::vector<QPolygonF> found;
            for (const auto& outline : outlines) found.push_back(polygonOf(outline));
            const std::vector<int> at90 = match(found, truth, 0.90);
            const std::vector<int> at75 = match(found, truth, 0.75);
            const long m90 = std::count_if(at90.begin(), at90.end(), [](int t) { return t >= 0; });
            const long m75 = std::count_if(at75.begin(), at75.end(), [](int t) { return t >= 0; });
            score.truth += long(truth.size());
            score.found += long(found.size());
            score.matched90 += m90;
            score.matched75 += m75;
            ++score.pages;
            // A page counts as fully matched only when every truth panel is matched at 0.75 and
            // nothing extra was found. Because of that, `at75` then holds no -1 entries.
            if (m75 == long(truth.size()) && found.size() == truth.size()) {
                ++score.fullyMatched;
                // The found regions come back in the detector's reading order, so ascending truth
                // indices mean both orders agree.
                if (std::is_sorted(at75.begin(), at75.end())) ++score.ordered;
            }
            // Lists the pages that are not perfect at IoU 0.90.
            if (verbose && (m90 != long(truth.size()) || found.size() != truth.size()))
                std::printf("  %s #%d: truth %zu found %zu matched@.9 %ld matched@.75 %ld\n", bench::pageKindName(kind), i,
                            truth.size(), found.size(), m90, m75);
            // With both variables set, every generated page is written out as a JPEG named by kind
            // and index.
            if (verbose && qEnvironmentVariableIsSet("PANEL_EVAL_SAVE")) page.image.save(QStringLiteral("/tmp/panel_%1_%2.jpg").arg(int(kind)).arg(i));
        }
        printRow(bench::pageKindName(kind), score);
        overall.add(score);
    }
    printRow("overall", overall);
    std::printf("goals: F1 >= 0.80 at IoU 0.90 overall, >= 0.92 on simple western pages; order right on >= 95%% of\n"
                "fully matched pages; <= 150 ms per 20-MP page (one core, decoding excluded)\n");
    return 0;
}
