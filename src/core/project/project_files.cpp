#include "core/project/project_files.h"

#include "core/formats/data_entry.h"
#include "core/formats/package_container.h"
#include "core/formats/project_file.h"
#include "core/project/package_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kSaveFilter = QStringLiteral("dat|*.dat");
const QString kUntitledName = QStringLiteral("無題.dat");

Status writeFileWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Failure{QStringLiteral("保存できませんでした。\r\r%1\r%2").arg(file.errorString(), path)};
    return succeeded();
}

// The pages as the data entry stores them: each names its image entry.
WorkData packagedWork(const Work& work) {
    WorkData data{work.postingInfo, work.storedPages()};
    for (std::size_t i = 0; i < data.pages.size(); ++i)
        data.pages[i].imagePath = pageImageEntryName(int(i) + 1);
    return data;
}

void showFailure(Prompter& prompter, const Status& status) {
    prompter.message(status.error(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
}

// Saving replaces only a file this program writes, so a page image or any
// other file chosen by mistake is never lost.
Status checkOverwritable(const QString& target) {
    if (!QFileInfo::exists(target) || isProjectFile(target)) return succeeded();
    return Failure{QStringLiteral("このファイルは作品のパッケージではないため、上書きしませんでした。\r\r") +
                   target};
}

// The package's own path, else an untitled name in the folder last used:
// never the name of a page image opened meanwhile.
QString suggestedSaveName(const Work& work, const ProjectMemory& memory) {
    if (!work.projectPath.isEmpty()) return work.projectPath;
    return memory.lastFolder.isEmpty() ? kUntitledName : QDir(memory.lastFolder).filePath(kUntitledName);
}

QString askSaveName(Prompter& prompter, const QString& suggestion) {
    const QString name = prompter.saveFileName(kSaveFilter, suggestion);
    if (name.isEmpty() || !QFileInfo::exists(name)) return name;
    if (Status s = checkOverwritable(name); !s.ok()) {
        showFailure(prompter, s);
        return QString();
    }
    const auto answer = prompter.message(QStringLiteral("すでにファイルが存在します、上書きしますか？"),
                                         Prompter::Buttons::OkCancel, Prompter::Icon::Information);
    return answer == Prompter::Answer::Ok ? name : QString();
}

// Unpacks `path` into a new folder of the editor's and returns it. Nothing
// unpacked before is touched; a failure removes the new folder.
Outcome<QString> unpackForOpening(const QString& path, const ProjectPlaces& places) {
    const auto editor = places.memory->folder(places.tempRoot);
    if (!editor.ok()) return Failure{editor.error()};
    const auto folder = editor.value()->newSubfolder();
    if (!folder.ok()) return folder;
    if (Status s = unpackFiles(path, folder.value()); !s.ok()) {
        QDir(folder.value()).removeRecursively();
        return Failure{QStringLiteral("作業フォルダに展開できませんでした。\r\r") + s.error()};
    }
    return folder;
}

// The package becomes the editor's project: the save dialog starts in its
// folder, and its lock tells other editors. False when another running
// editor holds it.
bool adoptProject(const QString& package, const ProjectPlaces& places) {
    ProjectMemory& memory = *places.memory;
    memory.lastFolder = QFileInfo(package).absolutePath();
    return memory.packageLock.take(package, places.program.userDataPath);
}

// Writing and unpacking pass every page image: the windows show the program
// busy meanwhile, and its messages come after.
Status busyWriting(Work& work, const QString& target, const ProjectPlaces& places, Prompter& prompter) {
    return whileBusy(prompter, [&] { return writeProject(work, target, places); });
}

}  // namespace

Outcome<QString> ProjectPlaces::editorFolder() const {
    const auto folder = memory->folder(tempRoot);
    if (!folder.ok()) return Failure{folder.error()};
    return folder.value()->path();
}

Status writeProject(Work& work, const QString& target, const ProjectPlaces& places) {
    const bool backup = target.isEmpty();
    if (!backup && work.pageCount > kMaxSavedPages)
        return Failure{
            QStringLiteral(
                "ページ数が多すぎて保存できません（%1 ページ）。保存して開き直せるのは %2 ページまでです。")
                .arg(work.pageCount)
                .arg(kMaxSavedPages)};
    const auto entry =
        encodeDataEntry(packagedWork(work), backup ? DataEntrySignature::None : DataEntrySignature::Version2);
    if (!entry.ok()) return Failure{entry.error()};

    if (!backup) {
        if (Status s = checkOverwritable(target); !s.ok()) return s;
    }

    const auto folder = places.editorFolder();
    if (!folder.ok()) return Failure{folder.error()};
    QStringList sources{folder.value() + kDataEntryName};
    for (const Page& page : work.storedPages()) sources << page.imagePath;
    if (Status s = writeFileWhole(sources.first(), entry.value()); !s.ok()) return s;

    const QString package = backup ? places.program.fileForWriting(kDataEntryName) : target;
    if (Status s = packFiles(package, sources); !s.ok()) return s;
    if (!backup) work.projectPath = target;
    return succeeded();
}

bool saveProject(Work& work, Prompter& prompter, bool overwrite, const ProjectPlaces& places) {
    if (work.pageCount == 0) {
        prompter.message(QStringLiteral("データが存在しません。"), Prompter::Buttons::Ok,
                         Prompter::Icon::Exclamation);
        return false;
    }
    const QString target = overwrite && !work.projectPath.isEmpty()
                               ? work.projectPath
                               : askSaveName(prompter, suggestedSaveName(work, *places.memory));
    if (target.isEmpty()) return false;
    if (Status s = busyWriting(work, target, places, prompter); !s.ok()) {
        showFailure(prompter, s);
        return false;
    }
    // Saving over a package another editor has open was the author's
    // choice: no warning.
    (void)adoptProject(target, places);
    return true;
}

bool writeExitBackup(Work& work, Prompter& prompter, const ProjectPlaces& places) {
    const Status s = busyWriting(work, QString(), places, prompter);
    if (!s.ok()) showFailure(prompter, s);
    return s.ok();
}

bool openProject(Work& work, Prompter& prompter, const QString& path, const ProjectPlaces& places) {
    if (!QFileInfo(path).isFile()) {
        prompter.message(QStringLiteral("ファイルが存在しません\r\r") + path, Prompter::Buttons::Ok,
                         Prompter::Icon::Information);
        return false;
    }
    auto file = readProjectFile(path);
    if (!file.ok()) {
        prompter.message(kUnreadableMessage + QStringLiteral("\r\r") + file.error());
        return false;
    }
    WorkData& data = file.value().data;
    if (file.value().isPackage()) {
        const auto folder = whileBusy(prompter, [&] { return unpackForOpening(path, places); });
        if (!folder.ok()) {
            showFailure(prompter, Status(Failure{folder.error()}));
            return false;
        }
        for (Page& page : data.pages) page.imagePath = folder.value() + page.imagePath;
    }
    if (!adoptProject(path, places))
        prompter.message(QStringLiteral("このファイルは別の Tavrel で開かれています。\r"
                                        "どちらかで保存すると、もう一方の変更は失われます。\r\r") +
                             path,
                         Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
    work.postingInfo = std::move(data.postingInfo);
    work.pageCount = static_cast<std::int32_t>(data.pages.size());
    work.pages = std::move(data.pages);
    work.projectPath = path;
    return true;
}
