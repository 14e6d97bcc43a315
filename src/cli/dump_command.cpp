#include "cli/cli_output.h"
#include "cli/commands.h"

#include "core/formats/project_file.h"
#include "core/formats/work_json.h"
#include "core/project/package_files.h"

#include <QDir>
#include <QFileInfo>

// tavrel-cli dump IN.dat [--extract DIR]: the work JSON of what opening
// reads. Image paths are the stored entry names, or with --extract the
// images unpacked into DIR.
int runDump(const QStringList& args) {
    const bool extract = args.size() == 3 && args[1] == QLatin1String("--extract");
    if (args.size() != 1 && !extract)
        return cliFail(QStringLiteral("usage: tavrel-cli dump IN.dat [--extract DIR]"));
    const QString& path = args[0];
    if (!QFileInfo(path).isFile()) return cliFail(path + QStringLiteral(": no such file"));
    auto file = readProjectFile(path);
    if (!file.ok()) return cliFail(path + QStringLiteral(": ") + file.error());

    WorkData& data = file.value().data;
    if (extract && file.value().isPackage()) {
        const QDir dir(args[2]);
        if (!QDir().mkpath(dir.path())) return cliFail(QStringLiteral("cannot create folder ") + dir.path());
        if (Status s = unpackFiles(path, dir.path()); !s.ok())
            return cliFail(path + QStringLiteral(": ") + s.error());
        for (Page& page : data.pages) page.imagePath = dir.absolutePath() + QLatin1Char('/') + page.imagePath;
    }
    cliPrint(QString::fromUtf8(writeWorkJson(data)));
    return 0;
}
