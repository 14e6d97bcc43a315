#pragma once

#include "core/directions/effect.h"
#include "core/formats/outcome.h"
#include "core/model/page.h"
#include "core/model/work.h"
#include "core/phases/phase_text.h"
#include "core/preview/preview_phase.h"
#include "core/preview/property_reader.h"

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

// Writes the phases of `pages` as a property file at `path`, or says why it
// could not.
using PhaseFileWriter = std::function<Status(const std::vector<Page>& pages, const QString& path)>;

// The phase writer with `effects`, placing the camera for the stage size
// `stage` gives when it runs (the work area's size during a preview).
[[nodiscard]] PhaseFileWriter previewPhaseWriter(const EffectList& effects, std::function<StageSize()> stage);

// The property file a preview writes and reads back, inside `folder` (the
// private working folder). The next preview overwrites it.
[[nodiscard]] QString previewPropertyPath(const QString& folder);

// The phases of the property file at `path`, in play order, with their
// framing polygons as read (no starts, no masks yet). Missing values read as
// 0; the first phase of which nothing at all is found ends the list. The
// reader is closed afterwards.
[[nodiscard]] std::vector<PreviewPhase> readPreviewPhases(PropertyReader& reader, const QString& path);

struct PreviewBuild {
    std::vector<PreviewPhase> phases;  // ready to play, masks built
    QString error;                     // why nothing can be played; empty when nothing failed
};

// The phases of the current stored page, as the viewer would play them:
// written by `write` into the preview's property file in `folder`, read
// back and masked for a picture of size `picture`. Without a stored current
// page nothing happens (no phases, no error).
[[nodiscard]] PreviewBuild buildPreview(const Work& work, const QString& folder, const PhaseFileWriter& write,
                                        PropertyReader& reader, QSize picture);
