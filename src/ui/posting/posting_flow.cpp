/*
 * Drives posting and publishing uploads and the windows they use, one upload at a time. Each
 * dialog is made on first use, parented to the owner, and held through a QPointer, so one that was
 * destroyed is made again. Dialogs edit draft_, a copy of the work's posting information, and
 * commitDraft hands it back only after one is accepted. uploading_ turns true before a transfer or
 * a publish's credential questions, and false when the run ends or a question is declined. Each
 * change emits uploadsRunning.
 */
#include "ui/posting/posting_flow.h"

#include "core/ftp/ftp_settings.h"
#include "core/ftp/publish_settings.h"
#include "ui/posting/form_comi_head.h"
#include "ui/posting/form_ftp.h"
#include "ui/posting/form_promise.h"
#include "ui/posting/frm_login.h"
#include "ui/posting/publish_settings_dialog.h"

PostingFlow::PostingFlow(PostingContext context, FtpSettings& settings, QWidget* owner)
    : QObject(owner),
      context_(std::move(context)),
      settings_(settings),
      owner_(owner),
      publishLogin_(context_.prompter, keyring_) {}

PostingFlow::~PostingFlow() = default;

bool PostingFlow::hasServer() const { return !currentPublishSettings(context_.program).host.isEmpty(); }

// upload checks here before its dialogs, and convertAndUpload checks again after them.
bool PostingFlow::readyToUpload() {
    if (uploading_) {
        context_.prompter.message(QStringLiteral("転送中です。終わってからもう一度お試しください。"),
                                  Prompter::Buttons::Ok, Prompter::Icon::Exclamation,
                                  QStringLiteral("ファイルの転送"));
        return false;
    }
    if (!hasServer()) {
        context_.prompter.message(QStringLiteral("転送先のサーバーがありません。\r\n"
                                                 "データ > 公開設定 でサーバーを指定してください。"),
                                  Prompter::Buttons::Ok, Prompter::Icon::Exclamation,
                                  QStringLiteral("ファイルの転送"));
        return false;
    }
    return true;
}

bool PostingFlow::editPublishSettings() {
    PublishSettingsDialog dialog(context_.prompter, owner_);
    PublishSettings settings = currentPublishSettings(context_.program);
    if (!dialog.edit(settings)) return false;
    keepPublishSettings(context_.program, settings);
    return true;
}

void PostingFlow::upload() {
    if (!readyToUpload()) return;
    // Declining the terms stops before the draft is touched. Declining the settings leaves the
    // work unchanged, because the draft is never committed.
    if (!promise()->showModal()) return;
    startDraft();
    if (!comiHead()->showModal()) return;
    commitDraft();
    (void)convertAndUpload();
}

void PostingFlow::startDraft() { draft_ = context_.work.postingInfo; }

void PostingFlow::commitDraft() {
    if (context_.setPostingInfo) context_.setPostingInfo(draft_);
}

PostingEnd PostingFlow::convertAndUpload() {
    if (!readyToUpload()) return PostingEnd::Stopped;
    // The leading :: calls the free procedure of the same name, passing this flow as the windows
    // it needs.
    return ::convertAndUpload(context_, *this);
}

PostingEnd PostingFlow::exportAndUpload() {
    if (!readyToUpload()) return PostingEnd::Stopped;
    return ::exportAndUpload(context_, *this);
}

PostingEnd PostingFlow::sendExportedFolder() {
    if (!readyToUpload()) return PostingEnd::Stopped;
    return ::sendExportedFolder(context_, *this);
}

frmLogin* PostingFlow::login() {
    // The login dialog writes the user name into draft_, which is why showLogin refreshes the
    // draft before showing it.
    if (!login_) login_ = new frmLogin(settings_, draft_, context_.prompter, owner_);
    return login_;
}

FormPromise* PostingFlow::promise() {
    if (!promise_) promise_ = new FormPromise(owner_);
    return promise_;
}

FormComiHead* PostingFlow::comiHead() {
    if (!comiHead_) comiHead_ = new FormComiHead(draft_, owner_);
    return comiHead_;
}

FormFTP* PostingFlow::transferWindow() const {
    return transfer_;
}

bool PostingFlow::showLogin() {
    startDraft();
    if (!login()->showModal()) return false;
    commitDraft();
    return true;
}

QImage PostingFlow::bannerPicture() {
    return comiHead()->bannerPlaced() ? comiHead()->bannerPicture() : QImage();
}

void PostingFlow::startPosting(const QString& folder) {
    PublishTarget target = currentPublishSettings(context_.program).target();
    // The service credentials are read from the login dialog's boxes after it has closed. notify
    // is true, so the run adds the posting notification.
    target.userName = login()->userName();
    target.password = login()->password();
    // The login dialog's own switch decides for the service.
    target.passive = settings_.passive;
    runTransfer(folder, target, true);
}

void PostingFlow::startPublishing(const QString& folder) {
    // Set before publish because the keyring read and the password prompt come before the
    // transfer; a declined prompt clears it again.
    setUploading(true);
    publish(folder, currentPublishSettings(context_.program).target(), false);
}

void PostingFlow::publish(const QString& folder, const PublishTarget& target, bool withPassword) {
    publishLogin_.complete(target, withPassword, [this, folder](std::optional<PublishTarget> completed) {
        if (!completed) {
            setUploading(false);
            return;
        }
        runTransfer(folder, *completed, false);
    });
}

void PostingFlow::runTransfer(const QString& folder, const PublishTarget& target, bool notify) {
    if (!transfer_) {
        // Made once, with transferFinished connected once; later runs reuse it with new variables.
        transfer_ = new FormFTP(settings_, context_.prompter, userSettingsFile(context_.program), owner_);
        connect(transfer_, &FormFTP::transferFinished, this, &PostingFlow::transferEnded);
    }
    setUploading(true);
    transfer_->setVariables(folder, target, notify);
    transfer_->show();
    transfer_->startFTP();
}

void PostingFlow::transferEnded() {
    // A refused login to the author's own server is asked again when the
    // password came from the keyring (it is forgotten there) or when SFTP
    // tried keys only.
    const TransferJob& job = transfer_->job();
    const PublishTarget& tried = job.target;
    const bool keysOnly = tried.protocol == RemoteProtocol::Sftp && tried.password.isEmpty();
    // A run that posts to the service is the one with the notification.
    if (!job.notify && transfer_->failure().kind == TransferFailure::Kind::LoginRefused &&
        (publishLogin_.refused(tried) || keysOnly)) {
        PublishTarget again = tried;
        again.password.clear();
        publish(job.sendFolder, again, true);
        return;
    }
    setUploading(false);
}

void PostingFlow::setUploading(bool on) {
    // Emits only on a real change, so repeated calls with the same value stay silent.
    if (uploading_ == on) return;
    uploading_ = on;
    emit uploadsRunning(on);
}

void PostingFlow::setBannerPicture(const QImage& picture) {
    comiHead()->setBannerPicture(picture);
}
