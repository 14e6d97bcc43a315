#include "core/export/export_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/formats/cp932.h"
#include "core/phases/phase_writer.h"

namespace {

const QByteArray kUtf8Mark = "\xEF\xBB\xBF";
const QByteArray kTitleMarker = "<!-- #TITLE -->";
const QByteArray kPropertyMarker = "<!-- #PROP  -->";

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString cannotWrite(const QString& path) {
    return QStringLiteral("ファイルに書き込めません: ") + shown(path);
}

// Copies the whole template tree; the error names the first file that failed.
std::optional<QString> copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(entry.filePath()));
        if (entry.isDir()) {
            if (!QDir().mkpath(target)) return cannotWrite(target);
        } else if (!QFile::copy(entry.filePath(), target)) {
            return QStringLiteral("テンプレートをコピーできません: ") + shown(entry.filePath());
        }
    }
    return std::nullopt;
}

// Later pages win when two images share a file name, as each copy replaces
// the one before.
std::optional<QString> copyImages(std::span<const Page> pages, const QString& folder) {
    const QString phases = QDir(folder).filePath(QStringLiteral("images/phases"));
    if (!QDir().mkpath(phases)) return cannotWrite(phases);
    for (const Page& page : pages) {
        const QFileInfo image(page.imagePath);
        const QString target = QDir(phases).filePath(image.fileName());
        if (QFileInfo::exists(target) && !QFile::remove(target)) return cannotWrite(target);
        if (!QFile::copy(image.filePath(), target))
            return QStringLiteral("画像ファイルをコピーできません: ") + shown(image.filePath());
    }
    return std::nullopt;
}

std::optional<QString> writeIndexPage(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return cannotWrite(path);
    return std::nullopt;
}

// What can be checked before anything is written: the template page and
// every page image must be there, and the title must fit the page's
// encoding. On success, the template page's bytes and the title to insert.
struct Prepared {
    QByteArray page;
    QByteArray title;
};
std::optional<QString> prepare(const ExportJob& job, Prepared& out) {
    const QString index = QDir(job.templateFolder).filePath(QStringLiteral("index.html"));
    QFile file(index);
    if (!QFileInfo(index).isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("テンプレートのページが見つかりません: ") + shown(index);
    out.page = file.readAll();
    for (std::size_t i = 0; i < job.pages.size(); ++i) {
        const QString& image = job.pages[i].imagePath;
        if (image.isEmpty() || !QFileInfo(image).isFile())
            return QStringLiteral("%1 ページの画像ファイルがありません: %2").arg(i + 1).arg(shown(image));
    }
    const QString title = htmlEscaped(job.title);
    if (out.page.startsWith(kUtf8Mark)) {
        out.title = title.toUtf8();
        return std::nullopt;
    }
    const std::optional<QByteArray> encoded = cp932::encode(title);
    if (!encoded)
        return QStringLiteral("タイトルに Shift_JIS で書けない文字「%1」があります")
            .arg(cp932::firstUnencodable(title));
    out.title = *encoded;
    return std::nullopt;
}

std::optional<QString> fillFolder(const ExportJob& job, const Prepared& prepared, const QString& folder,
                                  ExportResult& result) {
    if (auto error = copyTree(job.templateFolder, folder)) return error;
    const QString propertyFile = job.name + QStringLiteral(".prop");
    const PhaseWriteResult phases =
        writePhaseFile(job.pages, *job.effects, QDir(folder).filePath(propertyFile), job.stage);
    if (!phases.ok) return phases.error;
    result.clampedStopTimes = phases.clampedStopTimes;
    if (auto error = copyImages(job.pages, folder)) return error;
    return writeIndexPage(QDir(folder).filePath(QStringLiteral("index.html")),
                          rewriteIndexPage(prepared.page, prepared.title, propertyFile.toLatin1()));
}

}  // namespace

QString exportFolderPath(const QString& outputFolder, const QString& name) {
    return QDir(outputFolder).filePath(name);
}

bool exportTargetExists(const QString& outputFolder, const QString& name) {
    const QFileInfo target(exportFolderPath(outputFolder, name));
    return target.exists() || target.isSymLink();
}

ExportResult writeExportFolder(const ExportJob& job) {
    ExportResult result;
    result.folder = exportFolderPath(job.outputFolder, job.name);
    Prepared prepared;
    if (auto error = prepare(job, prepared)) {
        result.error = *error;
        return result;
    }
    // mkdir refuses an existing entry, so the folder removed on failure is
    // always the one made here.
    if (exportTargetExists(job.outputFolder, job.name) || !QDir(job.outputFolder).mkdir(job.name)) {
        result.error = QStringLiteral("出力先のフォルダを作成できません: ") + shown(result.folder);
        return result;
    }
    if (auto error = fillFolder(job, prepared, result.folder, result)) {
        QDir(result.folder).removeRecursively();
        result.error = *error;
        return result;
    }
    result.ok = true;
    return result;
}

QByteArray rewriteIndexPage(const QByteArray& page, const QByteArray& title, const QByteArray& propertyFile) {
    const bool marked = page.startsWith(kUtf8Mark);
    const QByteArray body = marked ? page.mid(kUtf8Mark.size()) : page;
    QList<QByteArray> lines = body.split('\n');
    if (body.isEmpty() || body.endsWith('\n')) lines.removeLast();
    QByteArray out = marked ? kUtf8Mark : QByteArray();
    out.reserve(body.size() + lines.size() + title.size() + propertyFile.size() + 8);
    for (QByteArray line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        if (const qsizetype at = line.indexOf(kTitleMarker); at >= 0)
            line.replace(at, kTitleMarker.size(), title);
        if (const qsizetype at = line.indexOf(kPropertyMarker); at >= 0)
            line.replace(at, kPropertyMarker.size(), propertyFile);
        out += "\r\n" + line;
    }
    return out + "\r\n";
}

QString htmlEscaped(const QString& text) {
    QString out = text.toHtmlEscaped();  // & < > "
    return out.replace(u'\'', QStringLiteral("&#39;"));
}
