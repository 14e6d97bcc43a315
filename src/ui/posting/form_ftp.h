#pragma once

#include "core/ftp/ftp_settings.h"
#include "core/ftp/transfer_run.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class Prompter;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The transfer window "ファイルの転送": uploads one folder to the server of
// the settings, logging every step and advancing a progress bar. The run is
// driven by a timer, so the window repaints and answers while the network
// works; "閉じる" and the close box do nothing until the run has ended.
class FormFTP : public QWidget {
    Q_OBJECT

public:
    // `settings` and `prompter` must outlive the window.
    FormFTP(const FtpSettings& settings, Prompter& prompter, QWidget* parent = nullptr);
    ~FormFTP() override;

    // What the next run uploads, and as whom (the login dialog's user name
    // and password). The server comes from the settings.
    void setVariables(const QString& dirSend, const QString& userName, const QString& password);
    // Starts the upload and returns at once; `transferFinished` follows.
    void startFTP();
    [[nodiscard]] bool isRunning() const { return timer_.isActive(); }

signals:
    void transferFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onTick();
    void onRunFinished();
    void appendLog(const QString& line);

    const FtpSettings& settings_;
    Prompter& prompter_;
    QPlainTextEdit* Text1;
    QProgressBar* progressB;
    QPushButton* Command1;
    QTimer timer_;
    std::unique_ptr<TransferRun> run_;
    TransferJob job_;
    QString browser_;  // kept from the settings, not used
};
