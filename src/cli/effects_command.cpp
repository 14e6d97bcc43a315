#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/cli_output.h"
#include "cli/cli_work.h"
#include "cli/commands.h"

namespace {

QJsonObject directionJson(const Direction& d) {
    QJsonObject o{{"kind", d.kind}, {"value", d.value}};
    if (d.points) {
        QJsonArray points;
        for (const Point& p : *d.points) points.append(QJsonArray{p.x, p.y});
        o.insert("points", points);
    }
    return o;
}

}  // namespace

// tavrel-cli effects [DIR]: the effect list as JSON on stdout, in index
// order; every file that did not load is named on stderr with the reason.
int runEffects(const QStringList& args) {
    if (args.size() > 1) return cliFail(QStringLiteral("usage: tavrel-cli effects [DIR]"));
    auto load = loadCliEffects(args.value(0));
    if (!load.ok()) return cliFail(load.error());
    // One effect a line: a JSON array that still reads well in a terminal.
    QStringList lines;
    const EffectList& effects = load.value().effects;
    for (std::int32_t i = 0; i < effects.count(); ++i) {
        const Effect& e = *effects.find(i);
        QJsonArray directions;
        for (std::int32_t d = 0; d < e.directionCount; ++d)
            directions.append(directionJson(e.directions[static_cast<std::size_t>(d)]));
        const QJsonObject entry{{"index", i},
                                {"name", e.name},
                                {"icon", e.icon},
                                {"iconPath", e.iconPath},
                                {"directions", directions}};
        lines << QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact));
    }
    cliPrint(lines.isEmpty() ? QStringLiteral("[]\n") : "[\n" + lines.join(QStringLiteral(",\n")) + "\n]\n");
    for (const SkippedEffectFile& skipped : load.value().skipped)
        cliWarn(QStringLiteral("skipped %1: %2").arg(skipped.fileName, skipped.reason));
    return 0;
}
