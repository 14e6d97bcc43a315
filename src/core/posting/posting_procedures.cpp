/*
 * Runs the three upload procedures. Each is a chain of questions and checks: declining ends with
 * Stopped, and a failed check shows a message and mostly ends with Failed. The conversion path
 * asks, gets a banner, logs in, checks the login name, derives a time-stamped name, then builds
 * the upload folder under a private holder and moves it to its final path before the transfer
 * window gets it. The other two paths upload an export folder, either made now by the export
 * command or picked by the author and checked. The helpers share the prompter and the two fixed
 * dialog titles.
 */
#include "core/posting/posting_procedures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <span>

#include "core/export/export_command.h"
#include "core/export/export_folder.h"
#include "core/export/export_name.h"
#include "core/formats/posting_info_text.h"
#include "core/posting/banner_jpeg.h"
#include "core/posting/exported_folder.h"
#include "core/posting/login_rules.h"
#include "core/posting/upload_names.h"
#include "core/regions/region_input.h"

namespace {

const QString kConvertTitle = QStringLiteral("データの変換");
const QString kSendTitle = QStringLiteral("データの転送");
constexpr std::int16_t kBannerQuality = 75;

bool askYes(Prompter& prompter, const QString& text, const QString& title = QString()) {
    return prompter.message(text, Prompter::Buttons::YesNo, Prompter::Icon::Question, title) ==
           Prompter::Answer::Yes;
}

bool confirmStart(Prompter& prompter) {
    return askYes(prompter, QStringLiteral("本当に転送を開始しますか?\r\n"
                                           "インターネットに接続されているかも確認してください。"));
}

bool confirmUploadNow(Prompter& prompter) {
    // The second question comes only after a Yes to the first.
    return askYes(prompter, QStringLiteral("今すぐアップロードしますか？")) && confirmStart(prompter);
}

void showFailure(Prompter& prompter, const QString& text, const QString& title) {
    prompter.message(text, Prompter::Buttons::Ok, Prompter::Icon::Critical, title);
}

ExportJob uploadJob(const PostingContext& context, const QString& root, const QString& name) {
    const Work& work = context.work;
    ExportJob job;
    // Only the first pageCount pages go out, limited to the pages stored and taken as 0 when
    // negative. With 5 stored pages, pageCount 3 sends pages 0 to 2 and pageCount 8 sends all 5.
    const auto stored = std::min(work.pages.size(), static_cast<std::size_t>(std::max(0, work.pageCount)));
    job.pages = std::span<const Page>(work.pages).first(stored);
    job.title = work.postingInfo.title;
    // The job holds a pointer to the context's effect list, so the job must not outlive the
    // context.
    job.effects = &context.effects;
    job.stage = {work.stageWidth, work.stageHeight};
    job.templateFolder = context.program.shippedFile(QStringLiteral("java-data"));
    job.outputFolder = root;
    job.name = name;
    return job;
}

// The viewer folder with the posting information and the banner, built in
// a private holder and moved into place once complete: no other user can
// read it at any moment, even where `root` is a shared temporary folder,
// and it stays readable by its owner only. A failure leaves nothing behind
// and says what went wrong.
bool writeUploadFolder(PostingContext& context, const QImage& banner, const QString& root, const QString& name) {
    const PostingInfo& info = context.work.postingInfo;
    // Checked before anything is written, so text the file cannot hold
    // stops the upload with nothing left behind.
    if (const Outcome<QByteArray> text = postingInfoText(info); !text.ok()) {
        showFailure(context.prompter, QStringLiteral("投稿情報を書き出せません。\r\n") + text.error(),
                    kConvertTitle);
        return false;
    }
    // The holder is deleted with its contents when it leaves scope. That is how every early return
    // below leaves nothing behind. After the rename, the finished folder is no longer inside it.
    const QTemporaryDir holder(QDir(root).filePath(QStringLiteral(".upload-XXXXXX")));
    if (!holder.isValid()) {
        showFailure(context.prompter, QStringLiteral("フォルダの作成に失敗しました"), kConvertTitle);
        return false;
    }
    const ExportJob job = uploadJob(context, holder.path(), name);
    const ExportResult result = whileBusy(context.prompter, [&] { return writeExportFolder(job); });
    if (!result.ok) {
        showFailure(context.prompter, QStringLiteral("変換できませんでした。\r\n") + result.error,
                    kConvertTitle);
        return false;
    }
    // Clamped stop times are only reported, and the upload goes on.
    warnClampedStopTimes(context.prompter, result.clampedStopTimes);
    // The folder the export reports, under the holder path given as its output folder. The posting
    // file and the banner go next to the viewer files in it.
    const QDir folder(result.folder);
    if (const Status s =
            writePostingInfoText(folder.filePath(postingInfoFileName(info.loginName, name)), info);
        !s.ok()) {
        showFailure(context.prompter, QStringLiteral("投稿情報を書き出せません。\r\n") + s.error(),
                    kConvertTitle);
        return false;
    }
    // A variable, because the JPEG writer corrects the quality in place; 75 is already in range.
    std::int16_t quality = kBannerQuality;
    if (!saveSurfaceAsJpeg(banner, folder.filePath(QStringLiteral("Banner.jpg")), quality)) {
        showFailure(context.prompter,
                    QStringLiteral("バナーを書き出せません。\r\n") + folder.filePath(QStringLiteral("Banner.jpg")),
                    kConvertTitle);
        return false;
    }
    // The rights are narrowed before the rename, so the folder never sits at its final path
    // readable by others. A failure of either step leaves the folder in the holder, which then
    // removes it.
    if (!QFile::setPermissions(result.folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
        !QDir().rename(result.folder, exportFolderPath(root, name))) {
        showFailure(context.prompter, QStringLiteral("フォルダの作成に失敗しました"), kConvertTitle);
        return false;
    }
    return true;
}

// The banner to send: the one placed, or a blank one when the author
// agrees to it; nothing when the author would rather place one first.
std::optional<QImage> bannerToSend(Prompter& prompter, PostingWindows& windows) {
    const QImage banner = windows.bannerPicture();
    if (!banner.isNull()) return banner;
    if (!askYes(prompter, QStringLiteral("バナーが置かれていません。\r\n白紙のバナーのままアップロードしますか？"),
                kConvertTitle))
        return std::nullopt;
    // A blank banner has the fixed banner size and is white, the same colour the JPEG writer
    // flattens onto.
    QImage blank(RegionInput::BannerSize, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

// The folder picker until a folder is chosen; empty when the author stops.
QString askExportedFolder(Prompter& prompter) {
    for (;;) {
        const QString folder = browseForFolder(
            prompter,
            QStringLiteral("出力のときに指定した、データを出力したディレクトリを指定してください。"));
        if (!folder.isEmpty()) return folder;
        // Only a plain No shows the picker again, so the loop always has a way out.
        if (prompter.message(QStringLiteral("転送を中止しますか"), Prompter::Buttons::YesNo,
                             Prompter::Icon::Question, kSendTitle) != Prompter::Answer::No)
            return {};
    }
}

QString withoutFinalSeparator(QString path) {
    // Native separators become '/' first, so trailing backslashes go too. A lone "/" stays,
    // because the loop stops at one character. "C:/out/work//" becomes "C:/out/work".
    path = QDir::fromNativeSeparators(path);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

}  // namespace

PostingEnd convertAndUpload(PostingContext& context, PostingWindows& windows) {
    Prompter& prompter = context.prompter;
    if (!confirmUploadNow(prompter)) return PostingEnd::Stopped;
    const std::optional<QImage> banner = bannerToSend(prompter, windows);
    if (!banner) return PostingEnd::Stopped;
    // The login name is checked only after the dialog is confirmed, because it is set there.
    if (!windows.showLogin()) return PostingEnd::Stopped;
    // The login name becomes part of a file name in the upload folder.
    if (const QString login = context.work.postingInfo.loginName; !isPlainLoginName(login)) {
        showFailure(prompter, QStringLiteral("ユーザーID「%1」にはファイル名に使えない文字が含まれています。").arg(login),
                    kConvertTitle);
        return PostingEnd::Failed;
    }

    // An empty clock falls back to the current local time. The stamp then has to pass the
    // export-name check before it becomes a folder name.
    const QString name = uploadTimeStamp(context.now ? context.now() : QDateTime::currentDateTime());
    if (!isValidExportName(name)) {
        showFailure(prompter, QStringLiteral("名前の作成に失敗しました"), kConvertTitle);
        return PostingEnd::Failed;
    }
    // A tempRoot of only spaces counts as empty; otherwise its trimmed form is used.
    const QString root = context.tempRoot.trimmed().isEmpty() ? QDir::tempPath() : context.tempRoot.trimmed();
    // A folder with the same name, for example from two uploads in the same second, stops the
    // upload before anything is written.
    if (exportTargetExists(root, name)) {
        showFailure(prompter, QStringLiteral("フォルダの作成に失敗しました"), kConvertTitle);
        return PostingEnd::Failed;
    }
    if (!writeUploadFolder(context, *banner, root, name)) return PostingEnd::Failed;
    // The transfer gets the final path, because the holder is gone once the folder is written.
    windows.startPosting(exportFolderPath(root, name));
    return PostingEnd::TransferStarted;
}

PostingEnd exportAndUpload(PostingContext& context, PostingWindows& windows) {
    // A copy, so the fallback title never reaches the stored work.
    Work titled = context.work;
    if (titled.postingInfo.title.trimmed().isEmpty()) titled.postingInfo.title = QStringLiteral("たいとる");
    const ExportOutcome exported = exportWork(titled, context.effects, context.prompter, context.program);
    // Any outcome other than Done ends here as Stopped.
    if (exported.kind != ExportOutcome::Kind::Done) return PostingEnd::Stopped;
    if (!confirmUploadNow(context.prompter)) return PostingEnd::Stopped;
    windows.startPublishing(withoutFinalSeparator(exported.folder));
    return PostingEnd::TransferStarted;
}

PostingEnd sendExportedFolder(PostingContext& context, PostingWindows& windows) {
    Prompter& prompter = context.prompter;
    // An empty choice stays empty through the trimming, so the cancel still shows below.
    const QString folder = withoutFinalSeparator(askExportedFolder(prompter));
    if (folder.isEmpty()) return PostingEnd::Stopped;
    if (!isExportedFolder(folder)) {
        prompter.message(QStringLiteral("データが正しくないようです\r\n転送を中止します"),
                         Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return PostingEnd::Failed;
    }
    if (!confirmStart(prompter)) return PostingEnd::Stopped;
    windows.startPublishing(folder);
    return PostingEnd::TransferStarted;
}
