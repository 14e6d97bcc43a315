#pragma once

#include "core/ftp/ftp_settings.h"
#include "core/ftp/transfer_failure.h"
#include "core/ftp/transfer_rate.h"
#include "core/ftp/transfer_run.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>

class Prompter;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The transfer window "ファイルの転送": uploads one folder, naming every file
// in its log, with a progress bar over the bytes to send, the rate and the
// time left. The run is driven by a timer, so the window repaints and
// answers while the network works; "中止" ends it, while "閉じる" and the
// close box wait for its end. A failure is told in plain words; a server
// whose certificate or host key is not known yet is shown by its
// fingerprint, and the author may trust it and go on.
class FormFTP : public QWidget {
    Q_OBJECT

public:
    // `settings` and `prompter` must outlive the window. `userSettingsFile`
    // keeps the certificates the author chose to trust.
    FormFTP(const FtpSettings& settings, Prompter& prompter, QString userSettingsFile, QWidget* parent = nullptr);
    ~FormFTP() override;

    // What the next run uploads, where to and as whom; `notify` adds the
    // posting notification after it.
    void setVariables(const QString& dirSend, const PublishTarget& target, bool notify = false);
    // Starts the upload and returns at once; `transferFinished` follows.
    void startFTP();
    // "中止": ends the run under way.
    void cancel();
    [[nodiscard]] bool isRunning() const { return timer_.isActive(); }

    // The last run: its job, with whatever the author chose to trust on
    // the way, and why it failed.
    [[nodiscard]] const TransferJob& job() const { return job_; }
    [[nodiscard]] const TransferFailure& failure() const { return failure_; }

signals:
    void transferFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void startRun();
    void onTick();
    void onRunFinished();
    void showProgress();
    void showRate(qint64 done, qint64 total);
    // True when the author chose to trust the server and the run starts again.
    bool trustAndRetry();
    bool trustCertificate();
    bool trustHostKey();
    void tellFailure();
    void appendLog(const QString& line);

    const FtpSettings& settings_;
    Prompter& prompter_;
    QString userSettingsFile_;
    QPlainTextEdit* Text1;
    QProgressBar* progressB;
    QLabel* rate_;
    QPushButton* cancel_;
    QPushButton* Command1;
    QTimer timer_;
    std::unique_ptr<TransferRun> run_;
    TransferJob job_;
    TransferFailure failure_;
    // Bytes sent at moments of the last few seconds, for the rate.
    TransferRate rateOfRun_;
    QElapsedTimer clock_;
};
