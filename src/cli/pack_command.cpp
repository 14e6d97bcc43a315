#include "cli/cli_output.h"
#include "cli/commands.h"

#include "core/formats/work_json.h"
#include "core/project/project_files.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// tavrel-cli pack WORK.json OUT.dat: the version-2 package, exactly as the
// editor's Save writes it.
int runPack(const QStringList& args) {
    if (args.size() != 2) return cliFail(QStringLiteral("usage: tavrel-cli pack WORK.json OUT.dat"));
    const QString& jsonPath = args[0];
    QFile json(jsonPath);
    if (!json.open(QIODevice::ReadOnly)) return cliFail(jsonPath + QStringLiteral(": ") + json.errorString());
    auto data = readWorkJson(json.readAll(), QFileInfo(jsonPath).absolutePath());
    if (!data.ok()) return cliFail(jsonPath + QStringLiteral(": ") + data.error());

    Work work;
    work.postingInfo = data.value().postingInfo;
    work.pages = data.value().pages;
    work.pageCount = static_cast<std::int32_t>(work.pages.size());
    // A working folder of our own, so a running editor's is never touched.
    const QTemporaryDir temp;
    if (!temp.isValid())
        return cliFail(QStringLiteral("cannot create a temporary folder: ") + temp.errorString());
    const Status written = writeProject(work, args[1], ProjectPlaces{ProgramFolder::current(), temp.path()});
    if (!written.ok()) return cliFail(args[1] + QStringLiteral(": ") + written.error());
    return 0;
}
