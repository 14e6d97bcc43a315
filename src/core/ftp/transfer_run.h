#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/ftp/cftp.h"
#include "core/ftp/ftp_settings.h"
#include "core/ftp/publish_target.h"
#include "core/ftp/remote_protocol.h"
#include "core/ftp/sync_plan.h"
#include "core/ftp/transfer_failure.h"

// What one upload needs: where to and as whom, and what.
struct TransferJob {
    PublishTarget target;
    QString sendFolder;  // the local folder to publish
    // The posting flow's notification upload is wanted; it runs only when
    // the settings name a notification account.
    bool notify = false;
};

// One upload of a folder into `remoteFolder/<folder name>` on the target,
// as a sync: remote folders are listed once, unchanged files are skipped,
// an interrupted upload is resumed, and each file arrives under a temporary
// name and is renamed into place. The run is a state machine the caller
// drives: `start` looks at the folder and begins to connect, then each
// `step` advances the run as far as it gets within its time budget. Nothing
// here blocks for much longer than that budget, so a window can drive it
// from a timer; log lines arrive through `log` as they happen, and never
// hold a password. The working copy is removed when the run ends, however
// it ends.
class TransferRun {
public:
    TransferRun(const FtpSettings& settings, TransferJob job, std::function<void(const QString&)> log);
    ~TransferRun();
    TransferRun(const TransferRun&) = delete;
    TransferRun& operator=(const TransferRun&) = delete;

    // False when there is nothing to do (no server, no user name and no
    // folder); the run is then finished without a log line.
    bool start();
    // Advances the run for at most about `budgetMs`; true once it is finished.
    bool step(int budgetMs);
    // Ends the run at once: the running request is dropped, no further
    // command goes out, and the failure is `Cancelled`. What was renamed
    // into place stays; a file cut off stays under its temporary name,
    // where the next run resumes it.
    void cancel();

    [[nodiscard]] bool finished() const { return phase_ == Phase::Finished; }
    // The verdict: the remote folder was brought up to date.
    [[nodiscard]] bool completed() const {
        return finished() && failure_.kind == TransferFailure::Kind::None;
    }
    [[nodiscard]] bool cancelled() const { return failure_.kind == TransferFailure::Kind::Cancelled; }
    // Bytes of the files this run sends (after skipping unchanged ones), and
    // how many of them went so far, the file in flight included.
    [[nodiscard]] qint64 bytesTotal() const { return bytesTotal_; }
    [[nodiscard]] qint64 bytesDone() const;
    [[nodiscard]] int filesSent() const { return filesSent_; }
    [[nodiscard]] int filesSkipped() const { return plan_.unchanged; }
    [[nodiscard]] const TransferFailure& failure() const { return failure_; }
    // What the SFTP host key check found (to remember an accepted key).
    [[nodiscard]] const SshHostKeyCheck& hostKeyCheck() const { return ftp_.hostKeyCheck(); }
    // The working copy of the files to send, made once the plan is; gone
    // once the run has ended.
    [[nodiscard]] const QString& sendFolder() const { return sendFolder_; }

private:
    enum class Phase {
        Idle,
        Connecting,
        ProbingCertificate,
        ListingRoot,
        ListingParent,
        Listing,
        AskingTimes,
        Verifying,
        Sending,
        Finishing,
        NotifyConnecting,
        NotifySending,
        Finished
    };

    void advance(int waitMs);
    void onDone(bool ok);
    void onConnected(bool ok);
    void onRootListed(bool ok);
    void onParentListed(bool ok);
    void listNextFolder();
    void onFolderListed(bool ok);
    void askNextTime();
    void onTimeTold(bool ok);
    void makePlan();
    [[nodiscard]] bool makeCopyFolder();
    [[nodiscard]] bool placeInCopy(SyncSend& send);
    [[nodiscard]] bool changedWhileSent(const SyncSend& send) const;
    void verifyNextResume();
    void onResumeChecked(bool ok);
    void beginSending();
    void sendNext();
    void onSent(bool ok);
    void queueRename(const SyncSend& send);
    void finishSync();
    void onSyncFinished(bool ok);
    void beginNotify();
    void onNotifyConnected(bool ok);
    void onNotifySent(bool ok);
    void fail(const QString& line, const TransferFailure& failure);
    void failRequest(const QString& line, const QString& subject);
    [[nodiscard]] static TransferFailure localFailure(const QString& message);
    void finish();
    [[nodiscard]] QString remotePath(const QString& relative) const;
    [[nodiscard]] QString localPath(const QString& relative) const;
    [[nodiscard]] QString notificationPath() const;
    [[nodiscard]] QList<RemoteCommand> takePending();

    const FtpSettings& settings_;
    TransferJob job_;
    std::function<void(const QString&)> log_;
    CFTP ftp_;
    Phase phase_ = Phase::Idle;
    QString folder_;      // the folder to publish
    QString sendFolder_;  // the working copy of the files to send
    std::vector<LocalEntry> local_;
    QString parentPath_;  // absolute: the remote folder the local folder goes into
    QString rootPath_;    // absolute: the published folder
    RemoteTree remote_;
    QString listing_;  // relative path of the folder being listed
    QStringList timesToAsk_;
    SyncPlan plan_;
    std::size_t next_ = 0;  // the send (or resume check) in progress
    // Commands that ride on the next request: folders to make, the rename
    // of the file sent last.
    QList<RemoteCommand> pending_;
    QString pendingSubject_;
    bool pendingFolders_ = false;
    QString carriedSubject_;
    bool carriedFolders_ = false;
    bool sending_ = false;  // a file's bytes are in flight
    bool resent_ = false;   // the file in flight is sent a second time
    qint64 bytesTotal_ = 0;
    qint64 bytesSent_ = 0;
    int filesSent_ = 0;
    TransferFailure failure_;
};
