/*
 * Writes the property file of phases: the image count and one URL line per image, then every page
 * fed in order, then the closing count. PageConverter turns each page's directions into anchors
 * (regions and placed effects) and writes glide steps between neighbouring anchors into PhaseText.
 * Its stop time, move time and last region carry over from page to page. The property file and the
 * optional side file are written to replacing files and put in place only after all writing
 * succeeded, the side file first.
 */
#include "core/phases/phase_writer.h"

#include <QDir>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/cp932.h"
#include "core/formats/replacing_file.h"
#include "core/phases/image_names.h"

namespace {

// A region's stop time below this is raised to it, and stop_ keeps the raised value for later
// regions.
constexpr std::int32_t kShortestStop = 50;

Outline outlineOf(const Direction& d) {
    if (!d.points) return {};
    // At most pointCount points are kept; a negative count or null points give an empty outline.
    const auto n = std::min<std::size_t>(d.points->size(), std::max(0, d.pointCount));
    return {d.points->begin(), d.points->begin() + static_cast<std::ptrdiff_t>(n)};
}

// One anchor of a page's slot list: a region, or an effect placed on the
// camera's position at that point. The transition after it holds the move
// into the next anchor.
struct Anchor {
    Outline outline;
    std::int32_t stopTime = 0;
    std::int32_t moveTime = 0;
    // When set, the anchor is an effect and its outline and stop time play no part.
    std::optional<EffectRun> effect;
};

// The state that runs through one whole conversion, across pages.
class PageConverter {
public:
    PageConverter(const EffectList& effects, PhaseText& text) : effects_(effects), text_(text) {}

    void page(const Page& page) {
        const std::vector<Anchor> anchors = slotList(page);
        for (std::size_t t = 0; t < anchors.size(); ++t) {
            // Moves join anchors of the same page only: a page's first anchor is written without a
            // move into it.
            if (t > 0) moveInto(anchors[t - 1], anchors[t]);
            write(anchors[t]);
        }
    }

private:
    // A stop or move direction sets the time for the regions and effects after it, and those times
    // carry on into later pages. Directions beyond directionCount are ignored, and an effect whose
    // number the list does not know adds no anchor.
    std::vector<Anchor> slotList(const Page& page) {
        std::vector<Anchor> anchors;
        const auto count = std::min<std::size_t>(page.directions.size(), std::max(0, page.directionCount));
        for (std::size_t i = 0; i < count; ++i) {
            const Direction& d = page.directions[i];
            if (d.kind == KindStopTime) stop_ = d.value;
            if (d.kind == KindMoveTime) move_ = d.value;
            if (d.kind == KindRegion) {
                stop_ = std::max(stop_, kShortestStop);
                lastRegion_ = outlineOf(d);
                anchors.push_back({lastRegion_, stop_, move_, std::nullopt});
            }
            if (d.kind == KindEffect) {
                const Effect* effect = effects_.find(d.value);
                if (!effect) continue;
                EffectRun run(*effect, lastRegion_);
                // An effect without shifts leaves lastRegion_ as it was; otherwise the next effect
                // starts where this one ends.
                if (!run.empty()) lastRegion_ = run.end();
                anchors.push_back({{}, 0, move_, std::move(run)});
            }
        }
        return anchors;
    }

    // A region is reached by a move from the previous region or from where
    // the previous effect left the camera; an effect starts where it is.
    void moveInto(const Anchor& from, const Anchor& to) {
        if (to.effect) return;
        text_.setKind(PhaseKind::Glide);
        // After an effect without shifts, the region that follows is written with no glide into
        // it.
        if (!from.effect)
            interpolateMove(from.outline, to.outline, to.moveTime, text_);
        else if (!from.effect->empty())
            interpolateMove(from.effect->end(), to.outline, to.moveTime, text_);
    }

    void write(const Anchor& anchor) {
        // The kind is set before the phases go out, so the side file gets one kind for each
        // written phase.
        text_.setKind(anchor.effect ? PhaseKind::Effect : PhaseKind::Region);
        if (anchor.effect)
            anchor.effect->write(text_);
        else
            text_.phase(anchor.outline, anchor.stopTime);
    }

    const EffectList& effects_;
    PhaseText& text_;
    // Both times are 1000 ms until a direction sets them.
    std::int32_t stop_ = 1000;
    std::int32_t move_ = 1000;
    Outline lastRegion_;
};

std::string decimal(std::int64_t v) {
    return std::to_string(v);
}

PhaseWriteResult failure(QString error) {
    PhaseWriteResult result;
    result.error = std::move(error);
    return result;
}

PhaseWriteResult fileFailure(const char* what, const QString& path, const QString& why) {
    return failure(QString::fromUtf8(what).arg(QDir::toNativeSeparators(path), why));
}

// Everything but the file handling; a write error shows in `text`.
PhaseWriteResult writePhases(std::span<const QString> imagePaths, const PageFeed& feed,
                             const EffectList& effects, PhaseText& text) {
    // The count includes pages whose image file does not exist; their name is empty, so their URL
    // ends at the folder.
    text.raw("lp.images.count=" + decimal(static_cast<std::int64_t>(imagePaths.size())) + "\r\n");
    std::vector<QString> names = viewerImageNames(imagePaths);
    for (std::size_t j = 0; j < names.size(); ++j) {
        // The names are chosen so that CP932 holds them.
        const QByteArray bytes = cp932::encode(names[j]).value_or(QByteArray());
        text.raw("lp.images." + decimal(static_cast<std::int64_t>(j)) + ".URL=images/phases/" +
                 bytes.toStdString() + "\r\n");
    }
    PageConverter converter(effects, text);
    std::size_t fed = 0;
    const Status read = feed([&](const Page& page) {
        // Once a write has failed, later pages are not converted.
        if (text.failed()) return;
        // The page index goes on each phase's image line and marks the page's first phase in the
        // side file.
        text.setPage(static_cast<std::int64_t>(fed++));
        converter.page(page);
    });
    if (!read.ok()) return failure(read.error());
    // Each page must match a listed image, or the image numbers on its phase lines would point at
    // the wrong URL lines.
    if (fed != imagePaths.size())
        return failure(QStringLiteral("the work changed while it was read: %1 pages listed, %2 read")
                           .arg(imagePaths.size())
                           .arg(fed));
    // An empty error with ok false tells the caller that the failure came from writing, not from
    // reading.
    return {text.finish(), {}, text.phaseCount(), text.clampedStopTimes(), std::move(names)};
}

}  // namespace

PhaseWriteResult writePhaseFile(std::span<const QString> imagePaths, const PageFeed& feed,
                                const EffectList& effects, const QString& path, StageSize stage,
                                const QString& kindFile) {
    // %1 takes the path in native form and %2 the device's reason.
    const char* const cannotCreate = "ファイルを作成できません: %1 (%2)";
    const char* const cannotWrite = "ファイルに書き込めません: %1 (%2)";
    ReplacingFile file(path);
    if (!file.open()) return fileFailure(cannotCreate, path, file.errorString());
    std::optional<PhaseKindFile> kinds;
    // An empty kindFile means no side file is written.
    if (!kindFile.isEmpty() && !kinds.emplace(kindFile).open())
        return fileFailure(cannotCreate, kindFile, kinds->errorString());
    PhaseText text(file.device(), stage, kinds ? &*kinds : nullptr);
    PhaseWriteResult result = writePhases(imagePaths, feed, effects, text);
    // A read error or a page mismatch passes through as it is; a write failure is explained by the
    // file's own error string.
    if (!result.ok)
        return result.error.isEmpty() ? fileFailure(cannotWrite, path, file.errorString()) : result;
    // The side file goes in place first, so that when it fails the property
    // file stays as it was.
    if (kinds && !kinds->commit()) return fileFailure(cannotWrite, kindFile, kinds->errorString());
    if (!file.commit()) return fileFailure(cannotWrite, path, file.errorString());
    return result;
}

PhaseWriteResult writePhaseFile(std::span<const Page> pages, const EffectList& effects, const QString& path,
                                StageSize stage, const QString& kindFile) {
    std::vector<QString> imagePaths;
    imagePaths.reserve(pages.size());
    for (const Page& page : pages) imagePaths.push_back(page.imagePath);
    // The feed hands over the same pages the image list was built from, so the page count always
    // matches.
    const PageFeed feed = [&](const std::function<void(const Page&)>& use) {
        for (const Page& page : pages) use(page);
        return succeeded();
    };
    return writePhaseFile(imagePaths, feed, effects, path, stage, kindFile);
}
