#include "core/ftp/transfer_run.h"

#include "core/ftp/working_copy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kAborted = QStringLiteral("# 中止しました");
const QString kPutFailed = QStringLiteral("# ファイルの転送に失敗しました");

}  // namespace

TransferRun::TransferRun(const FtpSettings& settings, TransferJob job,
                         std::function<void(const QString&)> log)
    : settings_(settings), job_(std::move(job)), log_(std::move(log)), ftp_(settings) {}

bool TransferRun::start() {
    if (job_.empty()) {
        phase_ = Phase::Finished;
        return false;
    }
    // The upload works on a copy, so the folder may change meanwhile.
    const std::optional<QString> copy = makeWorkingCopy(job_.sendFolder);
    if (!copy) {
        log_(QStringLiteral("# 作業用フォルダへのコピーに失敗しました"));
        log_(kAborted);
        phase_ = Phase::Finished;
        return true;
    }
    sendFolder_ = *copy;
    log_(QStringLiteral("# 転送するファイルの一覧を作成中"));
    script_ = buildTransferScript(sendFolder_);
    progressMaximum_ = static_cast<int>(script_.size()) - 1;
    progressValue_ = 0;
    log_(QStringLiteral("# ファイルの転送を開始します"));
    if (!ftp_.openInet(QString(), QStringLiteral("Class CFTP"))) {
        abortBeforeConnecting(QStringLiteral("# WinInetの初期化に失敗しました"));
        return true;
    }
    phase_ = Phase::Connecting;
    if (!ftp_.beginConnect(job_.server, job_.userName, job_.password)) onConnected(false);
    return true;
}

bool TransferRun::step(int budgetMs) {
    QElapsedTimer clock;
    clock.start();
    while (!finished()) {
        advance(static_cast<int>(std::max<qint64>(0, budgetMs - clock.elapsed())));
        if (clock.elapsed() >= budgetMs) break;
    }
    return finished();
}

void TransferRun::advance(int waitMs) {
    const CFTP::Progress progress = ftp_.pump(waitMs);
    if (progress == CFTP::Progress::Running) return;
    const bool ok = progress == CFTP::Progress::Succeeded;
    switch (phase_) {
        case Phase::Connecting:
            onConnected(ok);
            break;
        case Phase::Running:
            onCommandDone(ok);
            break;
        case Phase::NotifyConnecting:
            onNotifyConnected(ok);
            break;
        case Phase::NotifyPutting:
            onNotifyPut(ok);
            break;
        case Phase::Idle:
        case Phase::Finished:
            break;
    }
}

void TransferRun::onConnected(bool ok) {
    if (!ok) {
        abortBeforeConnecting(QStringLiteral("# 接続に失敗しました"));
        return;
    }
    phase_ = Phase::Running;
    next_ = 0;
    runNextCommand();
}

void TransferRun::runNextCommand() {
    // The script's closing "cd .." is never run: the session ends there anyway.
    if (next_ >= script_.size() - 1) {
        endRun(true);
        return;
    }
    log_(QStringLiteral("# ...転送中..."));
    const ScriptCommand command = parseScriptCommand(script_.at(next_));
    bool started = false;
    switch (command.kind) {
        case ScriptCommand::Kind::MakeDir:
            failureLine_ = QStringLiteral("# ディレクトリの作成に失敗しました");
            started = ftp_.beginMakeDir(command.name);
            break;
        case ScriptCommand::Kind::ChangeDir:
            failureLine_ = QStringLiteral("# カレントディレクトリの変更に失敗しました");
            started = ftp_.beginChangeDir(command.name);
            break;
        case ScriptCommand::Kind::Put:
            if (!command.complete) {
                log_(kPutFailed);
                endRun(false);
                return;
            }
            failureLine_ = kPutFailed;
            putRun_ = true;
            started = ftp_.beginPutFile(command.name, QString(), command.remoteName, 2);
            break;
        case ScriptCommand::Kind::Unknown:
            endRun(false);
            return;
    }
    if (!started) onCommandDone(false);
}

void TransferRun::onCommandDone(bool ok) {
    if (!ok) {
        log_(failureLine_);
        logErrorLines();
        endRun(false);
        return;
    }
    ++progressValue_;
    ++next_;
    runNextCommand();
}

void TransferRun::endRun(bool allDone) {
    ftp_.disconnect();
    if (!allDone || (job_.notifyOnlyWhenPresent && !QFileInfo(notificationPath()).isFile())) {
        finish();
        return;
    }
    // The notification goes to the service account; a failed login to it is
    // not reported.
    phase_ = Phase::NotifyConnecting;
    if (!ftp_.beginConnect(job_.server, settings_.notifyUser, settings_.notifyPassword)) finish();
}

void TransferRun::onNotifyConnected(bool ok) {
    if (!ok) {
        finish();
        return;
    }
    if (!putRun_) {
        log_(kPutFailed);
        ftp_.disconnect();
        finish();
        return;
    }
    const QString path = notificationPath();
    phase_ = Phase::NotifyPutting;
    if (!ftp_.beginPutFile(path, QString(), QFileInfo(path).fileName(), 2)) onNotifyPut(false);
}

void TransferRun::onNotifyPut(bool ok) {
    if (!ok) {
        log_(kPutFailed);
        logErrorLines();
    }
    ftp_.disconnect();
    finish();
}

void TransferRun::finish() {
    ftp_.closeInet();
    if (progressValue_ != progressMaximum_) {
        log_(kAborted);
    } else {
        log_(QStringLiteral("# ファイルの転送を終了しました"));
        completed_ = true;
    }
    phase_ = Phase::Finished;
}

void TransferRun::abortBeforeConnecting(const QString& line) {
    log_(line);
    log_(kAborted);
    ftp_.closeInet();
    phase_ = Phase::Finished;
}

void TransferRun::logErrorLines() {
    log_(QStringLiteral("# ") + ftp_.errorText);
    log_(QStringLiteral("# ") + ftp_.lastResponse());
    log_(QStringLiteral("# at ") + ftp_.errorFunction);
}

QString TransferRun::notificationPath() const {
    // The posting-information file: login name, "_", the folder's ten-digit
    // time stamp (its name's last ten characters) and ".txt".
    return QDir(sendFolder_)
        .filePath(job_.userName + QLatin1Char('_') + sendFolder_.right(10) + QStringLiteral(".txt"));
}
