/*
 * Loads works and effects for the command-line tool: a work JSON file is read page by page, either
 * collected whole or passed over twice (image paths first, pages again on demand), while project
 * files are read whole and packages unpacked into a folder. Failures about a work come back as a
 * message beginning with its path.
 */
#include "cli/cli_work.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/formats/ini_file.h"
#include "core/formats/project_file.h"
#include "core/formats/work_json.h"
#include "core/project/folder_settings.h"
#include "core/project/package_files.h"
#include "core/project/program_folder.h"

// Decided by extension alone, ignoring case, so "work.JSON" counts and JSON under any other
// extension is read as a project file.
bool isWorkJson(const QString& path) {
    return path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
}

namespace {

// Reads the work JSON at `path` a piece at a time, each page to `onPage`;
// a failure names the file.
Outcome<PostingInfo> readPagesOf(const QString& path, const std::function<void(Page&&)>& onPage) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Failure{path + QStringLiteral(": ") + file.errorString()};
    // The file's own folder is passed as the base that image paths are read against.
    auto read = readWorkJson(file, QFileInfo(path).absolutePath(), onPage);
    if (!read.ok()) return Failure{path + QStringLiteral(": ") + read.error()};
    return read;
}

}  // namespace

Outcome<StreamedWork> streamCliWorkJson(const QString& path) {
    if (!QFileInfo(path).isFile()) return Failure{path + QStringLiteral(": no such file")};
    StreamedWork work;
    // The first pass keeps only image paths, not whole pages; feed reads the file again on every
    // call, so a file changed since then can make it fail.
    const auto listed = readPagesOf(path, [&](Page&& page) { work.imagePaths.push_back(page.imagePath); });
    if (!listed.ok()) return Failure{listed.error()};
    work.feed = [path](const std::function<void(const Page&)>& use) -> Status {
        const auto read = readPagesOf(path, [&](Page&& page) { use(page); });
        if (!read.ok()) return Failure{read.error()};
        return succeeded();
    };
    return work;
}

Outcome<WorkData> readCliWork(const QString& path, const QString& unpackFolder) {
    if (!QFileInfo(path).isFile()) return Failure{path + QStringLiteral(": no such file")};
    if (isWorkJson(path)) {
        WorkData data;
        auto info = readPagesOf(path, [&](Page&& page) { data.pages.push_back(std::move(page)); });
        if (!info.ok()) return Failure{info.error()};
        data.postingInfo = std::move(info.value());
        return data;
    }
    auto file = readProjectFile(path);
    if (!file.ok()) return Failure{path + QStringLiteral(": ") + file.error()};
    WorkData data = file.value().data;
    if (file.value().isPackage()) {
        if (Status s = unpackFiles(path, unpackFolder); !s.ok())
            return Failure{path + QStringLiteral(": ") + s.error()};
        // Page image paths name package entries, so each is joined to the unpack folder, e.g.
        // "p1.jpg" becomes unpackFolder/p1.jpg.
        for (Page& page : data.pages) page.imagePath = QDir(unpackFolder).filePath(page.imagePath);
    }
    return data;
}

Outcome<EffectFolderLoad> loadCliEffects(const QString& folder) {
    const ProgramFolder program = ProgramFolder::current();
    CINIFile settings;
    settings.iniFileName = fileInFolder(program.path, QStringLiteral("Tavrel.ini"));
    const FolderSettings folders = readFolderSettings(settings, program.path);
    // An empty folder argument falls back to the effect folder that Tavrel.ini in the program
    // folder names.
    const QString effectFolder = folder.isEmpty() ? folders.effectFolder : folder;
    if (!QFileInfo(effectFolder).isDir()) return Failure{effectFolder + QStringLiteral(": no such folder")};
    return loadEffects(effectFolder, {folders.iconFolder, folders.iconSpecialMovePath});
}

QString takeOption(QStringList& args, const QString& option, bool& missing) {
    const qsizetype at = args.indexOf(option);
    if (at < 0) return {};
    // Only the first occurrence is taken; as the last argument it has no value, so missing is set
    // and args stay unchanged, while otherwise both are removed, e.g. [-o, x, a] leaves [a] and
    // returns x.
    if (at + 1 >= args.size()) {
        missing = true;
        return {};
    }
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}
