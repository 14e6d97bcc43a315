/*
 * Builds the preview of one page by a round trip through a property file. The writer writes the
 * page's phases to a fixed path in the given folder. The reader reads them back key by key, and
 * buildMaskPolygons turns the read polygons into masks for the picture size. A writer failure
 * comes back as error text.
 */
#include "core/preview/preview_build.h"

#include "core/phases/phase_writer.h"
#include "core/preview/mask_polygon.h"
#include "core/preview/property_values.h"

#include <QDir>

PhaseFileWriter previewPhaseWriter(const EffectList& effects, std::function<StageSize()> stage) {
    // The lambda holds a reference to effects, so that list must outlive every call of the
    // returned writer; stage is asked again on each call.
    return [&effects, stage = std::move(stage)](const std::vector<Page>& pages, const QString& path) -> Status {
        const PhaseWriteResult written = writePhaseFile(pages, effects, path, stage());
        if (!written.ok) return Failure{written.error};
        return succeeded();
    };
}

QString previewPropertyPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("~C5812se.tmp"));
}

std::vector<PreviewPhase> readPreviewPhases(PropertyReader& reader, const QString& path) {
    // The count is read with rewind, which closes the file. The first per-phase key then opens it
    // afresh at the top, and each later key is found from where the previous one ended. A missing
    // or negative count gives no phases.
    const std::int32_t count =
        leadingNumber(reader.readPropertyValue(path, QStringLiteral("lp.phases.count"), true));
    std::vector<PreviewPhase> phases;
    for (std::int32_t n = 0; n < count; ++n) {
        const QString prefix = QStringLiteral("lp.phases.%1.").arg(n);
        // Read in the order written, so the reader passes through the file once.
        const QString image = reader.readPropertyValue(path, prefix + "image", false);
        const QString poly = reader.readPropertyValue(path, prefix + "poly", false);
        const QString time = reader.readPropertyValue(path, prefix + "time", false);
        const QString cord = reader.readPropertyValue(path, prefix + "cord", false);
        // A count beyond the phases the file holds is damage: reading on would
        // only search the whole file four times for every missing phase.
        if (image.isEmpty() && poly.isEmpty() && time.isEmpty() && cord.isEmpty()) break;
        PreviewPhase phase;
        phase.maskPoints = parsePointList(poly);
        phase.time = leadingNumber(time);
        const Point camera = parsePoint(cord);
        phase.cameraX = camera.x;
        phase.cameraY = camera.y;
        phases.push_back(std::move(phase));
    }
    reader.close();
    return phases;
}

PreviewBuild buildPreview(const Work& work, const QString& folder, const PhaseFileWriter& write,
                          PropertyReader& reader, QSize picture) {
    if (work.currentPage < 1 || work.currentPage > work.pageCount) return {};
    // currentPage counts from 1, and both the declared page count and the pages actually stored
    // must reach it.
    if (static_cast<std::size_t>(work.currentPage) > work.pages.size()) return {};
    const std::vector<Page> pages{work.pages[static_cast<std::size_t>(work.currentPage - 1)]};
    const QString path = previewPropertyPath(folder);
    const Status written = write(pages, path);
    if (!written.ok()) return {{}, written.error()};
    PreviewBuild build{readPreviewPhases(reader, path), {}};
    buildMaskPolygons(build.phases, picture);
    return build;
}
