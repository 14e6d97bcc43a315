/*
 * Reads a page picture file and detects its panels; a failed read always comes back with a
 * non-empty error.
 */
#include "core/detect/picture_panels.h"

#include "core/formats/page_image_reader.h"

PicturePanels detectPanelsIn(const QString& path, ReadingOrder order) {
    const PageImageRead read = readPageImage(path);
    if (!read.ok())
        return {{}, read.error.isEmpty() ? QStringLiteral("画像として読み取れません") : read.error};
    return {detectPanels(read.image, order), {}};
}
