#include "core/project/project_files.h"

#include "core/formats/data_entry.h"
#include "core/formats/package_container.h"
#include "core/formats/project_file.h"
#include "core/project/package_files.h"
#include "core/project/working_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kSaveFilter = QStringLiteral("dat|*.dat");

// Unpacking goes into this subfolder of the working folder first, so a
// failure leaves the open work's images in place. No entry can carry this
// name: entry names never hold a colon.
const QString kStagingFolder = QStringLiteral(":unpacking");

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

QString askSaveName(Prompter& prompter) {
    const QString name = prompter.saveFileName(kSaveFilter);
    if (name.isEmpty() || !QFileInfo::exists(name)) return name;
    const auto answer = prompter.message(QStringLiteral("すでにファイルが存在します、上書きしますか？"),
                                         Prompter::Buttons::OkCancel, Prompter::Icon::Information);
    return answer == Prompter::Answer::Ok ? name : QString();
}

// Unpacks `path` into the working folder and returns the folder. The open
// work's files there are replaced only once the whole package is out.
Outcome<QString> unpackIntoWorkingFolder(const QString& path, const QString& tempRoot) {
    const auto folder = prepareWorkingFolder(tempRoot);
    if (!folder.ok()) return folder;
    QDir staging(folder.value() + kStagingFolder);
    staging.removeRecursively();
    if (!QDir().mkdir(staging.path()))
        return Failure{QStringLiteral("作業フォルダに書き込めません。\r\r") + folder.value()};
    if (Status s = unpackFiles(path, staging.path()); !s.ok()) {
        staging.removeRecursively();
        return Failure{s.error()};
    }
    const auto cleaned = cleanWorkingFolder(tempRoot);
    if (!cleaned.ok()) return cleaned;
    for (const QString& name : staging.entryList(QDir::Files | QDir::Hidden)) {
        if (!QFile::rename(staging.filePath(name), cleaned.value() + name))
            return Failure{QStringLiteral("作業フォルダに書き込めません。\r\r") + cleaned.value() + name};
    }
    staging.removeRecursively();
    return cleaned;
}

void showFailure(Prompter& prompter, const Status& status) {
    prompter.message(status.error(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
}

// Writing and unpacking pass every page image: the windows show the program
// busy meanwhile, and its messages come after.
Status busyWriting(Work& work, const QString& target, const ProjectPlaces& places, Prompter& prompter) {
    return whileBusy(prompter, [&] { return writeProject(work, target, places); });
}

}  // namespace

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

    const auto folder = prepareWorkingFolder(places.tempRoot);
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
    const QString target =
        overwrite && !work.projectPath.isEmpty() ? work.projectPath : askSaveName(prompter);
    if (target.isEmpty()) return false;
    if (Status s = busyWriting(work, target, places, prompter); !s.ok()) showFailure(prompter, s);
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
        prompter.message(kUnreadableMessage);
        return false;
    }
    WorkData& data = file.value().data;
    if (file.value().isPackage()) {
        const auto folder =
            whileBusy(prompter, [&] { return unpackIntoWorkingFolder(path, places.tempRoot); });
        if (!folder.ok()) {
            showFailure(prompter, Status(Failure{folder.error()}));
            return false;
        }
        for (Page& page : data.pages) page.imagePath = folder.value() + page.imagePath;
    }
    work.postingInfo = std::move(data.postingInfo);
    work.pageCount = static_cast<std::int32_t>(data.pages.size());
    work.pages = std::move(data.pages);
    work.projectPath = path;
    return true;
}
