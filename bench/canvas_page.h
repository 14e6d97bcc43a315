#pragma once

// A shown work canvas over a fresh 20-megapixel photograph page, for the
// canvas benchmarks; the regions go straight into the working page.
#include <QTemporaryDir>
#include <vector>

#include "bench_support.h"
#include "ui/canvas/work_canvas.h"

namespace bench {

struct CanvasPage {
    // A viewport of 1280 x 800 and `outlines` as the page's regions.
    explicit CanvasPage(const std::vector<std::vector<Point>>& outlines) {
        canvas.resize(1280 + WorkCanvas::ScrollBarThickness, 800 + WorkCanvas::ScrollBarThickness);
        canvas.show();
        canvas.SetPicLoad(writePhotoJpeg(dir.filePath("page20.jpg"), 5472, 3648), 0);
        WorkingPage& page = session.workInPlace().workingPage;
        for (const auto& outline : outlines) page.directions.push_back(Direction::region(outline));
        page.directionCount = static_cast<int>(page.directions.size());
    }
    QImage screen() { return QImage(canvas.viewport().size(), QImage::Format_ARGB32_Premultiplied); }

    QTemporaryDir dir;
    SilentPrompter prompter;
    Session session{prompter, ProjectPlaces{}};
    WorkCanvas canvas{session, prompter};
};

}  // namespace bench
