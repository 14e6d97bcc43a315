#include <QTemporaryDir>
#include <optional>

#include "cli/cli_output.h"
#include "cli/cli_work.h"
#include "cli/commands.h"
#include "core/phases/phase_writer.h"

namespace {

const char* const kUsage = "usage: tavrel-cli phases INPUT OUT.prop [--effects DIR] [--stage W H]";

bool takeStage(QStringList& args, StageSize& stage) {
    const qsizetype at = args.indexOf(QStringLiteral("--stage"));
    if (at < 0) return true;
    if (at + 2 >= args.size()) return false;
    bool okW = false;
    bool okH = false;
    stage = {args.at(at + 1).toInt(&okW), args.at(at + 2).toInt(&okH)};
    args.remove(at, 3);
    return okW && okH && stage.width > 0 && stage.height > 0;
}

}  // namespace

// tavrel-cli phases INPUT OUT.prop: the viewer's property file of a work
// JSON or project package, as the export writes it.
int runPhases(const QStringList& arguments) {
    QStringList args = arguments;
    bool missing = false;
    const QString effectFolder = takeOption(args, QStringLiteral("--effects"), missing);
    StageSize stage;
    if (missing || !takeStage(args, stage) || args.size() != 2) return cliFail(QString::fromUtf8(kUsage));

    // A work JSON is read page by page while the phases are written, so not
    // even the work is held whole; a package (at most 254 pages) is read whole.
    std::optional<StreamedWork> streamed;
    std::optional<QTemporaryDir> unpacked;
    WorkData whole;
    if (isWorkJson(args[0])) {
        auto work = streamCliWorkJson(args[0]);
        if (!work.ok()) return cliFail(work.error());
        streamed = std::move(work.value());
    } else {
        auto work = readCliWork(args[0], unpacked.emplace().path());
        if (!work.ok()) return cliFail(work.error());
        whole = std::move(work.value());
    }
    auto effects = loadCliEffects(effectFolder);
    if (!effects.ok()) return cliFail(effects.error());

    const EffectList& list = effects.value().effects;
    const PhaseWriteResult r =
        streamed ? writePhaseFile(streamed->imagePaths, streamed->feed, list, args[1], stage)
                 : writePhaseFile(whole.pages, list, args[1], stage);
    if (!r.ok) return cliFail(r.error);
    if (r.clampedStopTimes > 0)
        cliWarn(
            QStringLiteral("%1 display times did not fit 16 bits and were clamped to 32767 (or -32768) ms")
                .arg(r.clampedStopTimes));
    cliPrint(QStringLiteral("%1: %2 pages, %3 phases\n")
                 .arg(args[1])
                 .arg(streamed ? streamed->imagePaths.size() : whole.pages.size())
                 .arg(r.phaseCount));
    return 0;
}
