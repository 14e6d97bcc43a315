/*
 * Builds the viewer folder in two stages. First, prepare reads the template's index.html, checks
 * that every page image is a file and escapes the title, all before anything is written. Then
 * writeExportFolder makes the folder with mkdir, and fillFolder copies the template tree, writes
 * the property and phase kind files, copies the images under the names the phase writer returns,
 * and replaces index.html with the rewritten template page. Any error after mkdir removes the
 * whole folder, so the first failure's message is all the caller gets.
 */
#include "core/export/export_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include "core/phases/phase_kinds.h"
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
// The entries are taken relative to the template's absolute path: relative to
// a relative one, QDir gives their paths back whole, which nested the
// template inside the export.
std::optional<QString> copyTree(const QString& from, const QString& to) {
    const QDir source(QFileInfo(from).absoluteFilePath());
    QDirIterator it(source.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        // The target keeps the entry's path below the template, so "java-data/images/x.png" lands
        // as "<folder>/images/x.png".
        const QString target = QDir(to).filePath(source.relativeFilePath(entry.absoluteFilePath()));
        if (entry.isDir()) {
            if (!QDir().mkpath(target)) return cannotWrite(target);
        } else if (!QFile::copy(entry.filePath(), target)) {
            return QStringLiteral("テンプレートをコピーできません: ") + shown(entry.filePath());
        }
    }
    return std::nullopt;
}

// Each page's image under the name the property file gives it
// (`names`, page by page); pages that show one file share one copy.
std::optional<QString> copyImages(std::span<const Page> pages, std::span<const QString> names,
                                  const QString& folder) {
    const QString phases = QDir(folder).filePath(QStringLiteral("images/phases"));
    if (!QDir().mkpath(phases)) return cannotWrite(phases);
    QSet<QString> copied;
    // Runs only as far as both spans reach. When two pages are given one name, as with pages 1 and
    // 3 both named "a.png", only page 1's image is copied.
    for (std::size_t i = 0; i < pages.size() && i < names.size(); ++i) {
        if (copied.contains(names[i])) continue;
        const QString target = QDir(phases).filePath(names[i]);
        // A file of that name left by the template copy is removed first, since QFile::copy would
        // refuse to replace it.
        if (QFileInfo::exists(target) && !QFile::remove(target)) return cannotWrite(target);
        if (names[i].isEmpty() || !QFile::copy(pages[i].imagePath, target))
            return QStringLiteral("画像ファイルをコピーできません: ") + shown(pages[i].imagePath);
        copied.insert(names[i]);
    }
    return std::nullopt;
}

std::optional<QString> writeIndexPage(const QString& path, const QByteArray& content) {
    // QSaveFile writes to a temporary file, and only commit replaces the index.html copied from
    // the template; a short write leaves the copied page as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return cannotWrite(path);
    return std::nullopt;
}

// What can be checked before anything is written: the template page and
// every page image must be there. On success, the template page's bytes and
// the title to insert.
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
        // The message counts pages from 1, so the third page reports as 3.
        if (image.isEmpty() || !QFileInfo(image).isFile())
            return QStringLiteral("%1 ページの画像ファイルがありません: %2").arg(i + 1).arg(shown(image));
    }
    out.title = asciiHtmlText(job.title);
    return std::nullopt;
}

std::optional<QString> fillFolder(const ExportJob& job, const Prepared& prepared, const QString& folder,
                                  ExportResult& result) {
    // The template goes first, so the images and index.html written after it replace any template
    // files of the same names.
    if (auto error = copyTree(job.templateFolder, folder)) return error;
    const QString propertyFile = job.name + QStringLiteral(".prop");
    const PhaseWriteResult phases =
        writePhaseFile(job.pages, *job.effects, QDir(folder).filePath(propertyFile), job.stage,
                       QDir(folder).filePath(phaseKindFileFor(propertyFile)));
    if (!phases.ok) return phases.error;
    // The count is kept in the result even when a later step fails.
    result.clampedStopTimes = phases.clampedStopTimes;
    if (auto error = copyImages(job.pages, phases.imageNames, folder)) return error;
    // The property file name goes in as Latin-1, which is exact for names made only of the
    // characters isValidExportName allows.
    return writeIndexPage(QDir(folder).filePath(QStringLiteral("index.html")),
                          rewriteIndexPage(prepared.page, prepared.title, propertyFile.toLatin1()));
}

}  // namespace

QString exportFolderPath(const QString& outputFolder, const QString& name) {
    return QDir(outputFolder).filePath(name);
}

bool exportTargetExists(const QString& outputFolder, const QString& name) {
    const QFileInfo target(exportFolderPath(outputFolder, name));
    // exists() follows links, so a link whose target is gone would read as free; isSymLink catches
    // that case.
    return target.exists() || target.isSymLink();
}

ExportResult writeExportFolder(const ExportJob& job) {
    ExportResult result;
    result.folder = exportFolderPath(job.outputFolder, job.name);
    Prepared prepared;
    // Errors found by prepare return before any folder is made, so there is nothing to remove.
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
    // Splitting text that ends in a newline, or empty text, yields one empty last piece, which is
    // dropped: "a\nb\n" gives "a" and "b", and empty input gives no lines.
    if (body.isEmpty() || body.endsWith('\n')) lines.removeLast();
    QByteArray out = marked ? kUtf8Mark : QByteArray();
    out.reserve(body.size() + lines.size() + title.size() + propertyFile.size() + 8);
    for (QByteArray line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        if (const qsizetype at = line.indexOf(kTitleMarker); at >= 0)
            line.replace(at, kTitleMarker.size(), title);
        if (const qsizetype at = line.indexOf(kPropertyMarker); at >= 0)
            line.replace(at, kPropertyMarker.size(), propertyFile);
        // LF and CR LF input both come out as CR LF: "a\r\nb" yields "\r\na\r\nb\r\n", the leading
        // CR LF included.
        out += "\r\n" + line;
    }
    return out + "\r\n";
}

QByteArray asciiHtmlText(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character beyond the BMP, such as U+1F600, becomes the
    // single reference "&#128512;".
    for (const char32_t c : text.toUcs4()) {
        if (c == U'&')
            out += "&amp;";
        else if (c == U'<')
            out += "&lt;";
        else if (c == U'>')
            out += "&gt;";
        else if (c == U'"')
            out += "&quot;";
        else if (c == U'\'')
            out += "&#39;";
        else if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            out += ' ';
        else if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += "&#" + QByteArray::number(static_cast<quint32>(c)) + ';';
    }
    return out;
}
