/*
 * Runs one sync upload as a chain of requests on a CFTP object: connect, list the published folder
 * or its parent, list subfolders, ask missing times, plan, read back partial uploads, send each
 * file under its temporary name, then a batch of renames, deletions and a quit, and last an
 * optional notification. Each begin call starts a request; step pumps it and onDone hands the
 * result, by phase_, to the handler that starts the next one or calls fail. Small commands wait in
 * pending_ and ride on the next request.
 */
#include "core/ftp/transfer_run.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/ftp/byte_size_text.h"
#include "core/ftp/curl_library.h"
#include "core/ftp/failure_messages.h"
#include "core/ftp/local_tree.h"
#include "core/ftp/server_certificate.h"
#include "core/ftp/working_copy.h"

namespace {

using Kind = TransferFailure::Kind;

// Headline lines; fail writes one before the failure's message, and kAborted closes every failed
// or cancelled run.
const QString kAborted = QStringLiteral("# 中止しました");
const QString kPutFailed = QStringLiteral("# ファイルの転送に失敗しました");
const QString kConnectFailed = QStringLiteral("# 接続に失敗しました");
const QString kMakeDirFailed = QStringLiteral("# ディレクトリの作成に失敗しました");
const QString kListFailed = QStringLiteral("# フォルダの中身を確かめられませんでした");
const QString kCopyFailed = QStringLiteral("# 作業用フォルダへのコピーに失敗しました");

// How much of an interrupted upload is read back to make sure it is the
// start of the same file.
constexpr qint64 kResumeCheckBytes = 64 * 1024;

// The read-back covers at most the kResumeCheckBytes before resumeFrom: resumeFrom 100000 starts
// it at 34464, resumeFrom 10000 at 0.
qint64 resumeCheckStart(const SyncSend& send) {
    return std::max<qint64>(0, send.resumeFrom - kResumeCheckBytes);
}

RemoteCommand command(RemoteCommand::Kind kind, const QString& path, const QString& to = QString()) {
    RemoteCommand c;
    c.kind = kind;
    c.path = path;
    c.to = to;
    return c;
}

// The folders from the top down to `path`, each made when missing.
QList<RemoteCommand> makeFoldersDownTo(const QString& path) {
    // For "/pub/site" this yields MakeFolder "/pub" then "/pub/site"; each is marked mayFail since
    // upper levels may already exist.
    QList<RemoteCommand> commands;
    QString sofar;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        sofar += QLatin1Char('/') + part;
        RemoteCommand c = command(RemoteCommand::Kind::MakeFolder, sofar);
        c.mayFail = true;
        commands << c;
    }
    return commands;
}

}  // namespace

TransferRun::TransferRun(const FtpSettings& settings, TransferJob job,
                         std::function<void(const QString&)> log)
    : settings_(settings), job_(std::move(job)), log_(std::move(log)), ftp_(settings) {}

TransferRun::~TransferRun() {
    ftp_.abort();
    removeWorkingCopy(sendFolder_);
}

bool TransferRun::start() {
    const PublishTarget& t = job_.target;
    if (t.host.isEmpty() && t.userName.isEmpty() && job_.sendFolder.isEmpty()) {
        phase_ = Phase::Finished;
        return false;
    }
    log_(QStringLiteral("# 転送するファイルの一覧を作成中"));
    folder_ = QDir::cleanPath(job_.sendFolder);
    // cleanPath drops a trailing slash, so fileName() is empty only for a root path, which leaves
    // rootPath_ no name to end in.
    if (!QFileInfo(folder_).isDir() || QFileInfo(folder_).fileName().isEmpty()) {
        fail(kCopyFailed, transferFailure(Kind::LocalFile, QDir::toNativeSeparators(job_.sendFolder)));
        return true;
    }
    local_ = scanLocalTree(folder_);
    if (!ftp_.openInet(QString(), QStringLiteral("Class CFTP"))) {
        TransferFailure failure;
        failure.kind = Kind::Other;
        failure.message = QStringLiteral("通信に使うライブラリを読み込めません。");
        failure.detail = curlLoadError();
        fail(QStringLiteral("# WinInetの初期化に失敗しました"), failure);
        return true;
    }
    phase_ = Phase::Connecting;
    // A request that cannot start goes to its handler as failed at once, as every begin call below
    // does.
    if (!ftp_.beginOpen(job_.target)) onConnected(false);
    return true;
}

// Each pump gets what is left of the budget, so quick requests can chain within one step; at least
// one pump runs even with a budget of 0.
bool TransferRun::step(int budgetMs) {
    QElapsedTimer clock;
    clock.start();
    while (!finished()) {
        advance(static_cast<int>(std::max<qint64>(0, budgetMs - clock.elapsed())));
        if (clock.elapsed() >= budgetMs) break;
    }
    return finished();
}

void TransferRun::cancel() {
    // Nothing happens before start or after the end; sending_ is cleared so bytesDone stops
    // counting bytes in flight.
    if (finished() || phase_ == Phase::Idle) return;
    ftp_.abort();
    failure_ = transferFailure(Kind::Cancelled);
    sending_ = false;
    ftp_.closeInet();
    removeWorkingCopy(sendFolder_);
    log_(kAborted);
    phase_ = Phase::Finished;
}

qint64 TransferRun::bytesDone() const {
    return bytesSent_ + (sending_ ? ftp_.bytesSent() : 0);
}

void TransferRun::advance(int waitMs) {
    const CFTP::Progress progress = ftp_.pump(waitMs);
    if (progress != CFTP::Progress::Running) onDone(progress == CFTP::Progress::Succeeded);
}

void TransferRun::onDone(bool ok) {
    switch (phase_) {
        case Phase::Connecting:
            return onConnected(ok);
        // Whatever the probe's outcome, the run fails with CertificateUntrusted, carrying the
        // probed certificate and its fingerprint beside the detail kept from the refused connect.
        case Phase::ProbingCertificate: {
            const QByteArray pem = ftp_.probedCertificate();
            TransferFailure failure =
                transferFailure(Kind::CertificateUntrusted, certificateFingerprint(pem), failure_.detail);
            failure.certificate = pem;
            return fail(kConnectFailed, failure);
        }
        case Phase::ListingRoot:
            return onRootListed(ok);
        case Phase::ListingParent:
            return onParentListed(ok);
        case Phase::Listing:
            return onFolderListed(ok);
        case Phase::AskingTimes:
            return onTimeTold(ok);
        case Phase::Verifying:
            return onResumeChecked(ok);
        case Phase::Sending:
            return onSent(ok);
        case Phase::Finishing:
            return onSyncFinished(ok);
        case Phase::NotifyConnecting:
            return onNotifyConnected(ok);
        case Phase::NotifySending:
            return onNotifySent(ok);
        case Phase::Idle:
        case Phase::Finished:
            return;
    }
}

void TransferRun::onConnected(bool ok) {
    if (!ok) {
        const TransferFailure failure = ftp_.failure(QString());
        if (failure.kind != Kind::CertificateUntrusted) return fail(kConnectFailed, failure);
        // The author is shown the certificate to decide on it.
        failure_ = failure;
        phase_ = Phase::ProbingCertificate;
        if (!ftp_.beginCertificateProbe()) onDone(false);
        return;
    }
    // Resolved against the server's current folder after login; rootPath_ ends in the local
    // folder's last name.
    parentPath_ = resolveRemotePath(ftp_.currentDir(), job_.target.remoteFolder);
    rootPath_ = resolveRemotePath(parentPath_, QFileInfo(folder_).fileName());
    // The published folder is listed first; its parent, which may hold much
    // else, only when that does not settle what the name is.
    phase_ = Phase::ListingRoot;
    if (!ftp_.beginList(rootPath_)) onRootListed(false);
}

void TransferRun::onRootListed(bool ok) {
    // Not found is no failure here: the published folder may not exist yet.
    if (!ok && !ftp_.notFound()) return failRequest(kListFailed, rootPath_);
    if (ok) remote_.folders[QString()] = ftp_.listing();
    // A listing known to be a folder's settles the name, and the root entry is built from the
    // local folder's name.
    if (ok && ftp_.listingOfFolder()) {
        remote_.root = RemoteEntry{QFileInfo(folder_).fileName(), RemoteEntry::Kind::Folder, -1, {}};
        return listNextFolder();
    }
    // Otherwise the name is missing or not clearly a folder; the parent's entry for it decides.
    phase_ = Phase::ListingParent;
    if (!ftp_.beginList(parentPath_)) onParentListed(false);
}

void TransferRun::onParentListed(bool ok) {
    if (!ok) {
        if (!ftp_.notFound()) return failRequest(kListFailed, parentPath_);
        // The folder to publish into does not exist yet: it is made first.
        pending_ = makeFoldersDownTo(parentPath_);
        pendingFolders_ = true;
        pendingSubject_ = parentPath_;
        // remote_ then has no root, so the plan treats the published folder as missing, and these
        // folder commands go before the plan's own.
        return makePlan();
    }
    const QString name = QFileInfo(folder_).fileName();
    for (const RemoteEntry& entry : ftp_.listing())
        if (entry.name == name) remote_.root = entry;
    listNextFolder();
}

void TransferRun::listNextFolder() {
    // Asked anew after each listing: a listed folder drops out, and its listing can name
    // subfolders that now need listing; one folder is listed per request.
    const QStringList wanted = foldersToList(local_, remote_, job_.target.deleteRemoved);
    if (wanted.isEmpty()) {
        timesToAsk_ = filesNeedingTimes(local_, remote_);
        return askNextTime();
    }
    listing_ = wanted.first();
    phase_ = Phase::Listing;
    if (!ftp_.beginList(remotePath(listing_))) onFolderListed(false);
}

void TransferRun::onFolderListed(bool ok) {
    // A failure here ends the run; only the root may be missing.
    if (!ok) return failRequest(kListFailed, remotePath(listing_));
    remote_.folders[listing_] = ftp_.listing();
    listNextFolder();
}

void TransferRun::askNextTime() {
    if (timesToAsk_.isEmpty()) return makePlan();
    phase_ = Phase::AskingTimes;
    if (!ftp_.beginFileTime(remotePath(timesToAsk_.first()))) onTimeTold(false);
}

void TransferRun::onTimeTold(bool ok) {
    // A server that cannot tell leaves the file judged by its size.
    const QString path = timesToAsk_.takeFirst();
    // "a/b/page.html" splits into folder "a/b" and name "page.html"; for "index.html" lastIndexOf
    // gives -1, so the folder is "" and mid(0) keeps the whole name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    RemoteListing& folder = remote_.folders[slash < 0 ? QString() : path.left(slash)];
    const QString name = path.mid(slash + 1);
    for (RemoteEntry& entry : folder)
        if (ok && entry.name == name) entry.modified = ftp_.remoteTime();
    askNextTime();
}

void TransferRun::makePlan() {
    plan_ = planSync(local_, remote_, job_.target.deleteRemoved);
    // A file where a folder goes fails as NotAFolder; a folder where a file goes fails with its
    // own message.
    if (plan_.conflict) {
        const QString path = remotePath(plan_.conflict->path);
        if (!plan_.conflict->remoteIsFolder)
            return fail(kMakeDirFailed, transferFailure(Kind::NotAFolder, path));
        TransferFailure failure = transferFailure(Kind::Other, path);
        failure.message =
            QStringLiteral("サーバーの「%1」はフォルダなので、同じ名前のファイルを送れません。").arg(path);
        return fail(kPutFailed, failure);
    }
    // Appended after any parent chain from onParentListed; the subject ends as the last of
    // makeFolders.
    for (const QString& folder : plan_.makeFolders) {
        pending_ << command(RemoteCommand::Kind::MakeFolder, remotePath(folder));
        pendingFolders_ = true;
        pendingSubject_ = remotePath(folder);
    }
    // Without sends no working copy is made and sendFolder_ stays empty.
    if (!plan_.sends.empty() && !makeCopyFolder()) return;
    next_ = 0;
    verifyNextResume();
}

bool TransferRun::makeCopyFolder() {
    const Outcome<QString> copy = makeWorkingCopy(folder_);
    if (!copy.ok()) {
        fail(kCopyFailed, localFailure(copy.error()));
        return false;
    }
    sendFolder_ = copy.value();
    return true;
}

bool TransferRun::placeInCopy(SyncSend& send) {
    // Each file is copied in just before its send, and queueRename deletes the copy afterwards.
    const Status placed = addToWorkingCopy(folder_, sendFolder_, send.path);
    if (!placed.ok()) {
        fail(kCopyFailed, localFailure(placed.error()));
        return false;
    }
    // What is sent is the copy, should the file have changed since it was looked at.
    const QFileInfo info(localPath(send.path));
    // planned is what beginSending counted for this file: a file planned at 1000 bytes with 400 to
    // resume counted 600; if the copy is 1200 bytes, resuming is dropped and the total grows by
    // 1200 - 0 - 600 = 600.
    const qint64 planned = send.size - send.resumeFrom;
    // A new size means the partial upload need not be this file's start.
    if (info.size() != send.size) send.resumeFrom = 0;
    send.size = info.size();
    bytesTotal_ += send.size - send.resumeFrom - planned;
    send.modified = modifiedTime(info);
    return true;
}

bool TransferRun::changedWhileSent(const SyncSend& send) const {
    const QFileInfo info(localPath(send.path));
    return info.size() != send.size || modifiedTime(info) != send.modified;
}

// Skips sends with nothing to resume; each partial upload gets one fetch.
void TransferRun::verifyNextResume() {
    while (next_ < plan_.sends.size() && plan_.sends[next_].resumeFrom == 0) ++next_;
    if (next_ == plan_.sends.size()) return beginSending();
    const SyncSend& send = plan_.sends[next_];
    phase_ = Phase::Verifying;
    if (!ftp_.beginFetch(remotePath(partPath(send.path)), resumeCheckStart(send))) onResumeChecked(false);
}

void TransferRun::onResumeChecked(bool ok) {
    SyncSend& send = plan_.sends[next_];
    const qint64 from = resumeCheckStart(send);
    // Read from the published folder, as nothing is in the working copy until sending.
    QFile file(QDir(folder_).filePath(send.path));
    const QByteArray expected =
        file.open(QIODevice::ReadOnly) && file.seek(from) ? file.read(send.resumeFrom - from) : QByteArray();
    // Anything else under the temporary name is replaced, not continued.
    if (!ok || expected.size() != send.resumeFrom - from || ftp_.fetched() != expected) send.resumeFrom = 0;
    ++next_;
    verifyNextResume();
}

void TransferRun::beginSending() {
    bytesTotal_ = 0;
    for (const SyncSend& send : plan_.sends) bytesTotal_ += send.size - send.resumeFrom;
    log_(QStringLiteral("# ファイルの転送を開始します"));
    if (plan_.unchanged > 0)
        log_(QStringLiteral("変更のないファイル %1 個は送りません").arg(plan_.unchanged));
    phase_ = Phase::Sending;
    next_ = 0;
    sendNext();
}

void TransferRun::sendNext() {
    while (next_ < plan_.sends.size()) {
        SyncSend& send = plan_.sends[next_];
        if (!placeInCopy(send)) return;
        const QString size = byteSizeText(send.size);
        // No request is made here, so such renames can gather in pending_ until the next send.
        if (send.resumeFrom == send.size) {
            // Sent in full before; only the rename was missing.
            log_(QStringLiteral("送信: %1 (%2、送信済み)").arg(send.path, size));
            queueRename(send);
            ++filesSent_;
            ++next_;
            continue;
        }
        if (send.resumeFrom > 0)
            log_(QStringLiteral("送信: %1 (%2、%3 から再開)")
                     .arg(send.path, size, byteSizeText(send.resumeFrom)));
        else
            log_(QStringLiteral("送信: %1 (%2)").arg(send.path, size));
        // Saved before takePending clears them, so a failure of the riding commands still names
        // their subject.
        carriedSubject_ = pendingSubject_;
        carriedFolders_ = pendingFolders_;
        sending_ = true;
        if (!ftp_.beginSend(takePending(), localPath(send.path), send.resumeFrom,
                            remotePath(partPath(send.path))))
            onSent(false);
        return;
    }
    finishSync();
}

void TransferRun::onSent(bool ok) {
    sending_ = false;
    const SyncSend& send = plan_.sends[next_];
    if (!ok) {
        // A riding command failed, not the upload: reported as a folder failure when folder
        // commands were queued last, else as a put failure.
        if (ftp_.commandFailed())
            return failRequest(carriedFolders_ ? kMakeDirFailed : kPutFailed, carriedSubject_);
        const bool unreadable = ftp_.failure(QString()).kind == Kind::LocalFile;
        return failRequest(kPutFailed, unreadable ? send.path : remotePath(send.path));
    }
    if (changedWhileSent(send)) {
        // Changed in place meanwhile: what arrived may mix two versions.
        if (resent_) return fail(kPutFailed, transferFailure(Kind::LocalFile, send.path));
        resent_ = true;
        // The resumed bytes count again: 600 counted for size 1000 with 400 resumed becomes 1000,
        // and placeInCopy then adjusts to the copy's new size.
        bytesTotal_ += send.resumeFrom;
        plan_.sends[next_].resumeFrom = 0;
        return sendNext();
    }
    // An unchanged file resets the allowance for the next file; bytesSent_ gains only this send's
    // bytes.
    resent_ = false;
    bytesSent_ += send.size - send.resumeFrom;
    ++filesSent_;
    queueRename(send);
    ++next_;
    sendNext();
}

void TransferRun::queueRename(const SyncSend& send) {
    // The sent file's copy is done with; dropping it now spreads the
    // clean-up over the run instead of one long step at its end.
    QFile::remove(localPath(send.path));
    const QString target = remotePath(send.path);
    // Where a rename does not replace an existing file, the old one is deleted first.
    if (send.targetExists && !renameReplacesFile(job_.target.protocol))
        pending_ << command(RemoteCommand::Kind::DeleteFile, target);
    pending_ << command(RemoteCommand::Kind::Rename, remotePath(partPath(send.path)), target);
    // A file judged by its time takes the local file's, so the next run can
    // tell it unchanged whatever the server's clock says. Not every server
    // can; other files are not worth the command each.
    if (judgedByTime(send.path)) {
        RemoteCommand time = command(RemoteCommand::Kind::SetTime, target);
        time.modified = send.modified;
        time.mayFail = true;
        pending_ << time;
    }
    pendingSubject_ = target;
    pendingFolders_ = false;
}

void TransferRun::finishSync() {
    // The last rename, if pending, leads; deletions follow, then folders deepest first.
    carriedSubject_ = pendingSubject_;
    carriedFolders_ = pendingFolders_;
    QList<RemoteCommand> commands = takePending();
    for (const QString& file : plan_.deleteFiles) {
        log_(QStringLiteral("削除: %1").arg(file));
        commands << command(RemoteCommand::Kind::DeleteFile, remotePath(file));
    }
    for (const QString& folder : plan_.removeFolders) {
        log_(QStringLiteral("削除: %1/").arg(folder));
        commands << command(RemoteCommand::Kind::RemoveFolder, remotePath(folder));
    }
    // FTP's session ends with the last request: closing the connection then
    // waits for no reply a stalling server might never send.
    if (quitsWithCommand(job_.target.protocol))
        commands << command(RemoteCommand::Kind::Quit, QString());
    else if (commands.isEmpty())
        return onSyncFinished(true);
    // Reached only with commands to send; without a pending subject, a failure names the published
    // folder.
    if (carriedSubject_.isEmpty()) carriedSubject_ = rootPath_;
    phase_ = Phase::Finishing;
    if (!ftp_.beginCommands(commands)) onSyncFinished(false);
}

void TransferRun::onSyncFinished(bool ok) {
    // On success the session is closed before any notification is sent.
    if (!ok) return failRequest(carriedFolders_ ? kMakeDirFailed : kPutFailed, carriedSubject_);
    ftp_.disconnect();
    beginNotify();
}

// The file is looked for in the published folder; without it the notification is skipped unlogged.
void TransferRun::beginNotify() {
    // Only the posting flow asks for it, and only an account the settings
    // name receives it.
    if (!job_.notify || settings_.notifyUser.isEmpty() || !QFileInfo(notificationPath()).isFile())
        return finish();
    PublishTarget account = job_.target;
    account.userName = settings_.notifyUser;
    account.password = settings_.notifyPassword;
    phase_ = Phase::NotifyConnecting;
    if (!ftp_.beginOpen(account)) onNotifyConnected(false);
}

void TransferRun::onNotifyConnected(bool ok) {
    // Notification failures are only logged: failure_ stays None, so the run still counts as
    // completed.
    if (!ok) {
        log_(QStringLiteral("# 投稿の通知を送れませんでした"));
        log_(QStringLiteral("# ") + ftp_.failure(QString()).message);
        return finish();
    }
    const QString path = notificationPath();
    phase_ = Phase::NotifySending;
    // Sent whole from offset 0 to the account's current folder under its own name, with no
    // temporary name and no riding commands.
    if (!ftp_.beginSend({}, path, 0, resolveRemotePath(ftp_.currentDir(), QFileInfo(path).fileName())))
        onNotifySent(false);
}

void TransferRun::onNotifySent(bool ok) {
    if (!ok) {
        log_(kPutFailed);
        log_(QStringLiteral("# ") + ftp_.failure(QFileInfo(notificationPath()).fileName()).message);
    }
    ftp_.disconnect();
    finish();
}

void TransferRun::finish() {
    ftp_.closeInet();
    removeWorkingCopy(sendFolder_);
    log_(QStringLiteral("# ファイルの転送を終了しました"));
    phase_ = Phase::Finished;
}

void TransferRun::fail(const QString& line, const TransferFailure& failure) {
    failure_ = failure;
    sending_ = false;
    if (!line.isEmpty()) log_(line);
    log_(QStringLiteral("# ") + failure.message);
    if (!failure.detail.isEmpty()) log_(QStringLiteral("# ") + failure.detail);
    ftp_.closeInet();
    removeWorkingCopy(sendFolder_);
    log_(kAborted);
    phase_ = Phase::Finished;
}

TransferFailure TransferRun::localFailure(const QString& message) {
    TransferFailure failure = transferFailure(Kind::LocalFile);
    failure.message = message;
    return failure;
}

void TransferRun::failRequest(const QString& line, const QString& subject) {
    // ftp_ builds the failure from its last request, naming `subject` as what it concerned.
    fail(line, ftp_.failure(subject));
}

QString TransferRun::remotePath(const QString& relative) const {
    // "" maps to rootPath_, "a/b.jpg" to rootPath_ + "/a/b.jpg".
    return relative.isEmpty() ? rootPath_ : rootPath_ + QLatin1Char('/') + relative;
}

QString TransferRun::localPath(const QString& relative) const {
    // Inside the working copy, not the published folder.
    return QDir(sendFolder_).filePath(relative);
}

// For user name "user" and a folder name ending in "0123456789" this gives "user_0123456789.txt"
// in the published folder.
QString TransferRun::notificationPath() const {
    // The posting-information file: login name, "_", the folder's ten-digit
    // time stamp (its name's last ten characters) and ".txt".
    return QDir(folder_).filePath(job_.target.userName + QLatin1Char('_') + folder_.right(10) +
                                  QStringLiteral(".txt"));
}

QList<RemoteCommand> TransferRun::takePending() {
    // swap leaves pending_ empty, and the subject and flag go too, so the next batch starts
    // without them.
    QList<RemoteCommand> commands;
    commands.swap(pending_);
    pendingSubject_.clear();
    pendingFolders_ = false;
    return commands;
}
