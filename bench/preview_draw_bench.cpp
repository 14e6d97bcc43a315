// Drawing one preview phase on a 20-megapixel page: the picture moved to the
// phase's camera, the mask cut to the work area and filled, and the work area
// painted (page copy + mask), as the preview stage does for every phase.
// Prints the 50th and 95th percentile of the wall time and of the thread's
// CPU time (which other processes on a busy machine do not inflate); the
// goal is a 95th percentile of at most 2 ms, so that 50 ms phases play
// without a skipped phase. For comparison it also times one fill of the
// whole mask over the whole page.

#include "core/preview/mask_polygon.h"
#include "core/preview/phase_frame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr QSize pageSize(5472, 3648);  // a 20-megapixel camera page
constexpr int phaseCount = 400;

// A freehand framing region of 40 points around (cx, cy).
std::vector<Point> region(int cx, int cy) {
    std::vector<Point> points;
    for (int i = 0; i < 40; ++i) {
        const double a = 2 * M_PI * i / 40;
        const double r = 600 + 150 * std::sin(5 * a);
        points.push_back(
            {cx + static_cast<int>(r * std::cos(a)), cy + static_cast<int>(0.7 * r * std::sin(a))});
    }
    points.push_back(points.front());
    return points;
}

// Phases of a camera gliding across the page, camera centred on the region.
std::vector<PreviewPhase> glide(QSize area) {
    std::vector<PreviewPhase> phases(phaseCount);
    for (int i = 0; i < phaseCount; ++i) {
        const int cx = 800 + (pageSize.width() - 1600) * i / phaseCount;
        const int cy = 700 + (pageSize.height() - 1400) * i / phaseCount;
        phases[i].time = 50;
        phases[i].maskPoints = region(cx, cy);
        phases[i].cameraX = cx - area.width() / 2;
        phases[i].cameraY = cy - area.height() / 2;
    }
    buildMaskPolygons(phases, pageSize);
    return phases;
}

QImage patternPage() {
    QImage page(pageSize, QImage::Format_RGB32);
    for (int y = 0; y < page.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < page.width(); ++x) line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    return page;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double percentile(std::vector<double> ms, double p) {
    std::sort(ms.begin(), ms.end());
    const auto index = static_cast<std::size_t>(std::ceil(p * ms.size())) - 1;
    return ms[std::min(index, ms.size() - 1)];
}

void timePhases(const QImage& page, QSize area) {
    const std::vector<PreviewPhase> phases = glide(area);
    PhaseFrame frame(page, area, CanvasColours{});
    QImage screen(area, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    std::vector<double> cpu;
    QElapsedTimer timer;
    for (int round = 0; round < 3; ++round)
        for (const PreviewPhase& phase : phases) {
            const double cpuStart = threadCpuMs();
            timer.start();
            frame.setPictureVisible(false);
            frame.movePicture({-phase.cameraX, -phase.cameraY});
            frame.clearPicture();
            frame.fillMask(phase.maskPoints);
            frame.setPictureVisible(true);
            QPainter painter(&screen);
            frame.render(painter, screen.rect());
            painter.end();
            ms.push_back(timer.nsecsElapsed() / 1e6);
            cpu.push_back(threadCpuMs() - cpuStart);
        }
    std::printf("work area %4dx%-4d  %zu phases  wall p50 %.3f p95 %.3f ms  cpu p50 %.3f p95 %.3f ms\n",
                area.width(), area.height(), ms.size(), percentile(ms, 0.5), percentile(ms, 0.95),
                percentile(cpu, 0.5), percentile(cpu, 0.95));
}

void timeWholePageFill(const QImage& page) {
    const std::vector<PreviewPhase> phases = glide({1600, 900});
    QImage picture = page.copy();
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int i = 0; i < 20; ++i) {
        QPolygon mask;
        for (const Point& p : phases[i * 10].maskPoints) mask << QPoint(p.x, p.y);
        timer.start();
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        painter.drawPolygon(mask, Qt::OddEvenFill);
        painter.end();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("for comparison, the mask filled over the whole page: p50 %.3f ms  p95 %.3f ms\n",
                percentile(ms, 0.5), percentile(ms, 0.95));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QImage page = patternPage();
    std::printf("page %dx%d (%.1f megapixels), one phase = move + cut mask + paint of the work area\n",
                page.width(), page.height(), page.width() * page.height() / 1e6);
    for (const QSize area : {QSize(1280, 720), QSize(1600, 900), QSize(1900, 1000)}) timePhases(page, area);
    timeWholePageFill(page);
    return 0;
}
