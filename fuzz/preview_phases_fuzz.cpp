/*
 * Writes the fuzz input to a temporary file, reads it as preview phases, builds their mask
 * polygons for a 64 by 48 page, then moves, masks and renders each phase through one frame onto a
 * 32 by 24 screen; any crash is the fault found.
 */
#include "core/preview/mask_polygon.h"
#include "core/preview/phase_frame.h"
#include "core/preview/preview_build.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>

// Any property file reads as phases that mask, cut and paint without fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QTemporaryFile file;
    if (!file.open()) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    PropertyReader reader;
    std::vector<PreviewPhase> phases = readPreviewPhases(reader, file.fileName());
    buildMaskPolygons(phases, {64, 48});
    QImage page(64, 48, QImage::Format_RGB32);
    page.fill(Qt::white);
    PhaseFrame frame(page, {32, 24}, CanvasColours{});
    QImage screen(32, 24, QImage::Format_RGB32);
    for (const PreviewPhase& phase : phases) {
        // The camera offset is negated to place the picture, so a phase with its camera at (10, 5)
        // draws the page shifted to (-10, -5).
        frame.movePicture({-phase.cameraX, -phase.cameraY});
        frame.fillMask(phase.maskPoints);
        QPainter painter(&screen);
        frame.render(painter, screen.rect());
    }
    return 0;
}
