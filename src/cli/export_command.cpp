/*
 * Builds an export from the command line. The named options are taken out of the argument list,
 * the name and the free target are checked, then the work is read (a package unpacked into a
 * temporary folder) and the effects loaded. Everything goes to writeExportFolder as an ExportJob,
 * and the built folder's path is printed. The temporary folder lives until the function returns,
 * so unpacked images stay in place while the export runs. Clamped display times only warn.
 */
#include <QTemporaryDir>

#include "cli/cli_output.h"
#include "cli/cli_work.h"
#include "cli/commands.h"
#include "core/export/export_folder.h"
#include "core/export/export_name.h"
#include "core/project/program_folder.h"

namespace {

const char* const kUsage =
    "usage: tavrel-cli export INPUT --name NAME --out DIR [--title TITLE] [--effects DIR] [--template DIR]";

}  // namespace

// tavrel-cli export INPUT --name NAME --out DIR: the viewer folder DIR/NAME
// as the export command builds it, with the same refusals.
int runExport(const QStringList& arguments) {
    // A copy, because takeOption removes each option it finds and its value, leaving only the
    // plain words.
    QStringList args = arguments;
    bool missing = false;
    const QString name = takeOption(args, QStringLiteral("--name"), missing);
    QString out = takeOption(args, QStringLiteral("--out"), missing);
    // Read before takeOption removes it, so that an explicit --title "" still overrides the work's
    // own title, which absence does not.
    const bool titleGiven = args.contains(QStringLiteral("--title"));
    const QString title = takeOption(args, QStringLiteral("--title"), missing);
    const QString effectFolder = takeOption(args, QStringLiteral("--effects"), missing);
    QString templateFolder = takeOption(args, QStringLiteral("--template"), missing);
    // DIR may also be given as a second plain word instead of --out: "export w.json out" leaves
    // two words, and the last becomes out.
    if (out.isEmpty() && args.size() == 2) out = args.takeLast();
    // Once the options are taken, exactly one word, the input, must remain.
    if (missing || args.size() != 1 || name.isNull() || out.isEmpty())
        return cliFail(QString::fromUtf8(kUsage));

    if (!isValidExportName(name))
        return cliFail(
            QStringLiteral("文字 A...Z,a...z,0...9,_,- の組み合わせからなる名前にしてください: '%1'")
                .arg(name));
    // Checked before any reading, so an existing DIR/NAME fails without unpacking the work or
    // loading effects.
    if (exportTargetExists(out, name))
        return cliFail(QStringLiteral("すでに同じ名前のファイルあるいはフォルダが存在します。: ") +
                       exportFolderPath(out, name));

    QTemporaryDir unpacked;
    auto work = readCliWork(args[0], unpacked.path());
    if (!work.ok()) return cliFail(work.error());
    auto effects = loadCliEffects(effectFolder);
    if (!effects.ok()) return cliFail(effects.error());
    if (templateFolder.isEmpty())
        templateFolder = ProgramFolder::current().shippedFile(QStringLiteral("java-data"));

    ExportJob job;
    job.pages = work.value().pages;
    job.title = titleGiven ? title : work.value().postingInfo.title;
    // Points into `effects`, which outlives writeExportFolder because both live until this
    // function returns.
    job.effects = &effects.value().effects;
    job.templateFolder = templateFolder;
    job.outputFolder = out;
    job.name = name;
    const ExportResult r = writeExportFolder(job);
    if (!r.ok) return cliFail(r.error);
    if (r.clampedStopTimes > 0)
        cliWarn(
            QStringLiteral("%1 display times did not fit 16 bits and were clamped to 32767 (or -32768) ms")
                .arg(r.clampedStopTimes));
    cliPrint(r.folder + u'\n');
    return 0;
}
