#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/prompter.h"

// Shared pieces of the benchmarks: a photo-like JPEG and timing in milliseconds.
namespace bench {

// A JPEG with detail everywhere (so decoding costs what a scanned page costs).
inline QString writePhotoJpeg(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 7 + y * 3) & 0xFF, ((x ^ y) * 5) & 0xFF, (x * y / 64) & 0xFF);
    }
    image.save(path, "JPG", 90);
    return path;
}

struct Timing {
    double median = 0;
    double p95 = 0;
    double max = 0;
};

// Runs `step` `runs` times and reports milliseconds per run.
inline Timing measure(int runs, const std::function<void(int)>& step) {
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(runs));
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        step(i);
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)], ms.back()};
}

inline void report(const char* what, const Timing& t, double goal) {
    std::printf("%-58s median %8.3f ms  p95 %8.3f ms  max %8.3f ms  (goal < %.0f ms)\n", what, t.median,
                t.p95, t.max, goal);
}

// The benchmarks load good files only: any question is answered with OK.
class SilentPrompter : public Prompter {
public:
    Answer message(const QString& text, Buttons, Icon, const QString& title) override {
        std::printf("unexpected message: %s (%s)\n", qPrintable(text), qPrintable(title));
        return Answer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString folder(const QString&) override { return {}; }
    void busy(bool) override {}
};

// The benchmarks run on the offscreen platform unless told otherwise.
inline void useOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace bench
