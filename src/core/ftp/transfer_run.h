#pragma once

#include "core/ftp/cftp.h"
#include "core/ftp/ftp_settings.h"
#include "core/ftp/transfer_script.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// What one upload needs: where to, what and as whom.
struct TransferJob {
    QString server;
    QString sendFolder;  // the local folder to upload
    QString userName;
    QString password;
    // Skip the notification upload when its file does not exist, instead of
    // logging its failure (the command line's choice).
    bool notifyOnlyWhenPresent = false;

    // With no server, no user name and no folder there is nothing to do.
    [[nodiscard]] bool empty() const {
        return server.isEmpty() && userName.isEmpty() && sendFolder.isEmpty();
    }
};

// One upload of a folder, as a state machine the caller drives: `start`
// makes the working copy and the script and begins to connect, then each
// `step` advances the run as far as it gets within its time budget. Nothing
// here blocks longer than that budget, so a window can drive it from a
// timer and stay responsive; the log lines arrive through `log` as they
// happen. No log line ever holds a password.
class TransferRun {
public:
    TransferRun(const FtpSettings& settings, TransferJob job, std::function<void(const QString&)> log);

    // False when there is nothing to do (no server, no user name and no
    // folder); the run is then finished without a log line.
    bool start();
    // Advances the run for at most about `budgetMs`; true once it is finished.
    bool step(int budgetMs);

    [[nodiscard]] bool finished() const { return phase_ == Phase::Finished; }
    // The verdict: every command of the script went through.
    [[nodiscard]] bool completed() const { return completed_; }
    [[nodiscard]] int progressMaximum() const { return progressMaximum_; }
    [[nodiscard]] int progressValue() const { return progressValue_; }
    [[nodiscard]] const QStringList& script() const { return script_; }
    // The working copy that was uploaded (left in place).
    [[nodiscard]] const QString& sendFolder() const { return sendFolder_; }

private:
    enum class Phase { Idle, Connecting, Running, NotifyConnecting, NotifyPutting, Finished };

    void advance(int waitMs);
    void onConnected(bool ok);
    void runNextCommand();
    void onCommandDone(bool ok);
    void endRun(bool allDone);
    void onNotifyConnected(bool ok);
    void onNotifyPut(bool ok);
    void finish();
    void logErrorLines();
    void abortBeforeConnecting(const QString& line);
    [[nodiscard]] QString notificationPath() const;

    const FtpSettings& settings_;
    TransferJob job_;
    std::function<void(const QString&)> log_;
    CFTP ftp_;
    Phase phase_ = Phase::Idle;
    QString sendFolder_;
    QStringList script_;
    int next_ = 0;         // index of the command being run
    QString failureLine_;  // logged when the running command fails
    bool putRun_ = false;
    int progressMaximum_ = 0;
    int progressValue_ = 0;
    bool completed_ = false;
};
