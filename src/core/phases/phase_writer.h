#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/directions/effect.h"
#include "core/formats/outcome.h"
#include "core/model/page.h"
#include "core/phases/phase_text.h"

struct PhaseWriteResult {
    bool ok = false;
    QString error;  // why nothing usable was written, naming the file
    std::int64_t phaseCount = 0;
    // Phases whose display time did not fit 16 bits and was clamped to
    // 32767 ms (or -32768 ms); the author should hear about them.
    std::int64_t clampedStopTimes = 0;
    // Each page's image name as the image lines give it (viewerImageNames).
    std::vector<QString> imageNames;
};

// Turns pages into the viewer's property file at `path`: the image list
// (each picture under the name viewerImageNames gives it), then every phase
// of every page in play order, CP932 with CR LF line ends.
// Stop time, move time and the last region carry over from page to page.
// Pages are converted and written one after another, so memory does not grow
// with the page count. An effect index not in `effects` is skipped. The file
// replaces an existing one only once it is completely written. With
// `kindFile`, the player's side file (PhaseKindFile) is written there too.
[[nodiscard]] PhaseWriteResult writePhaseFile(std::span<const Page> pages, const EffectList& effects,
                                              const QString& path, StageSize stage = {},
                                              const QString& kindFile = QString());

// Hands every page, in order, to the function it is given, and answers
// whether all of them could be read.
using PageFeed = std::function<Status(const std::function<void(const Page&)>&)>;

// The same for pages read one at a time, so not even the work is held
// whole: `imagePaths` holds every page's image path (the file lists the
// images before the first phase), and `feed` then hands on the pages.
[[nodiscard]] PhaseWriteResult writePhaseFile(std::span<const QString> imagePaths, const PageFeed& feed,
                                              const EffectList& effects, const QString& path,
                                              StageSize stage = {}, const QString& kindFile = QString());
