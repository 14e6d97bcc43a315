#include "ui/posting/posting_flow.h"

#include "ui/posting/form_comi_head.h"
#include "ui/posting/form_ftp.h"
#include "ui/posting/form_promise.h"
#include "ui/posting/frm_login.h"

PostingFlow::PostingFlow(PostingContext context, FtpSettings& settings, QWidget* owner)
    : QObject(owner), context_(std::move(context)), settings_(settings), owner_(owner) {}

PostingFlow::~PostingFlow() = default;

void PostingFlow::upload() {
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
    return ::convertAndUpload(context_, *this);
}

PostingEnd PostingFlow::exportAndUpload() {
    return ::exportAndUpload(context_, *this);
}

PostingEnd PostingFlow::sendExportedFolder() {
    return ::sendExportedFolder(context_, *this);
}

frmLogin* PostingFlow::login() {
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
    return comiHead()->bannerPicture();
}

void PostingFlow::startTransfer(const QString& folder) {
    if (!transfer_) transfer_ = new FormFTP(settings_, context_.prompter, owner_);
    // One transfer at a time: a running one keeps its window and its folder.
    if (transfer_->isRunning()) return;
    transfer_->setVariables(folder, login()->userName(), login()->password());
    transfer_->show();
    transfer_->startFTP();
}

void PostingFlow::setBannerPicture(const QImage& picture) {
    comiHead()->setBannerPicture(picture);
}
