/*
 * Drives the export dialog through a Prompter. askName loops until the name is valid or a cancel
 * is confirmed, and askOutputFolder loops until the folder does not yet hold that name or a cancel
 * is confirmed. exportWork then builds an ExportJob from the stored pages and hands it to
 * writeExportFolder. Each outcome ends with a message box: a failure shows the writer's error, and
 * a success shows an optional warning about clamped stop times, then a closing notice.
 */
#include "core/export/export_command.h"

#include <algorithm>
#include <optional>
#include <span>

#include "core/export/export_folder.h"
#include "core/export/export_name.h"

namespace {

const QString kTitle = QStringLiteral("データの変換");

// Only a plain No goes on; a box closed any other way stops, so the
// loops around it always have a way out.
bool confirmCancel(Prompter& prompter) {
    return prompter.message(QStringLiteral("変換を中止しますか"), Prompter::Buttons::YesNo,
                            Prompter::Icon::Question, kTitle) != Prompter::Answer::No;
}

// Nothing when the author chose to stop.
std::optional<QString> askName(Prompter& prompter) {
    const QString prompt = QStringLiteral(
        "このデータに名前をつけてください。\r\n文字 A...Z,a...z,0...9,_,- "
        "の\r\n組み合わせからなる名前にしてください。");
    for (;;) {
        // A cancelled input box gives no value and reads as an empty name, so it leads to the
        // cancel question just like a blank entry.
        const QString name = prompter.input(prompt).value_or(QString()).trimmed();
        if (name.isEmpty() && confirmCancel(prompter)) return std::nullopt;
        // An empty name whose cancel was declined also fails this check, so the format message is
        // shown before the name is asked for again.
        if (isValidExportName(name)) return name;
        prompter.message(
            QStringLiteral("文字 A...Z,a...z,0...9,_,- の\r\n組み合わせからなる名前にしてください"),
            Prompter::Buttons::Ok, Prompter::Icon::Exclamation, kTitle);
    }
}

std::optional<QString> askOutputFolder(Prompter& prompter, const QString& name) {
    for (;;) {
        const QString folder =
            browseForFolder(prompter, QStringLiteral("データを出力するディレクトリをして下さい。"));
        if (folder.isEmpty()) {
            if (confirmCancel(prompter)) return std::nullopt;
            continue;
        }
        // A chosen folder that already holds the name is refused, and the folder is asked for
        // again.
        if (!exportTargetExists(folder, name)) return folder;
        prompter.message(QStringLiteral("すでに同じ名前のファイルあるいはフォルダが存在します。"),
                         Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
    }
}

}  // namespace

QString browseForFolder(Prompter& prompter, const QString& prompt) {
    return prompter.folder(prompt).trimmed();
}

void warnClampedStopTimes(Prompter& prompter, std::int64_t count) {
    if (count <= 0) return;
    prompter.message(QStringLiteral("表示時間が 32767 ms を超える箇所が %1 か所ありました。\r\n"
                                    "それらは 32767 ms (負の値は -32768 ms) として書き出しました。")
                         .arg(count),
                     Prompter::Buttons::Ok, Prompter::Icon::Exclamation, kTitle);
}

ExportOutcome exportWork(const Work& work, const EffectList& effects, Prompter& prompter,
                         const ProgramFolder& programFolder) {
    const std::optional<QString> name = askName(prompter);
    // Both cancels return the default outcome: Kind::Cancelled with an empty folder.
    if (!name) return {};
    prompter.message(
        QStringLiteral("次に出力先を決めます。\r\n出力先に今決めたデータの名前のフォルダが作成されます。"));
    const std::optional<QString> folder = askOutputFolder(prompter, *name);
    if (!folder) return {};

    ExportJob job;
    // Only the first pageCount pages are exported, bounded by what is stored: with 10 stored
    // pages, a pageCount of 7 gives 7, 12 gives 10 and -1 gives 0.
    const auto stored = std::min(work.pages.size(), static_cast<std::size_t>(std::max(0, work.pageCount)));
    job.pages = std::span<const Page>(work.pages).first(stored);
    job.title = work.postingInfo.title;
    job.effects = &effects;
    job.stage = {work.stageWidth, work.stageHeight};
    job.templateFolder = programFolder.shippedFile(QStringLiteral("java-data"));
    job.outputFolder = *folder;
    job.name = *name;
    const ExportResult result = whileBusy(prompter, [&] { return writeExportFolder(job); });
    if (!result.ok) {
        prompter.message(QStringLiteral("変換できませんでした。\r\n") + result.error, Prompter::Buttons::Ok,
                         Prompter::Icon::Critical, kTitle);
        // The folder here is the computed path, even when the writer has already removed the
        // half-made folder.
        return {ExportOutcome::Kind::Failed, result.folder};
    }
    warnClampedStopTimes(prompter, result.clampedStopTimes);
    prompter.message(QStringLiteral("変換は終了しました"), Prompter::Buttons::Ok, Prompter::Icon::Information,
                     kTitle);
    return {ExportOutcome::Kind::Done, result.folder};
}
