/*
 * A tool window that runs one upload at a time and logs it. setVariables must come before
 * startFTP. A zero-interval timer gives the current TransferRun a slice of kSliceMs per tick, then
 * refreshes the progress bar and the rate label. When a run ends short because of an untrusted
 * certificate or an unknown host key, the user may trust it; the trust is written into job_ and
 * the run is started again on the same log. Otherwise the outcome is shown, and transferFinished
 * is emitted once per run. The window refuses to close while isRunning holds.
 */
#include "ui/posting/form_ftp.h"

#include "core/ftp/byte_size_text.h"
#include "core/ftp/certificate_trust.h"
#include "core/ftp/publish_settings.h"
#include "core/ftp/ssh_login.h"
#include "core/prompter.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>

#include <algorithm>

namespace {

// Layout sizes used by resizeEvent; the window is fixed at kInnerWidth x kInnerHeight.
constexpr int kInnerWidth = 329;
constexpr int kInnerHeight = 210;
constexpr int kBarHeight = 19;
constexpr int kButtonWidth = 73;
constexpr int kButtonHeight = 33;
// How long one timer tick may spend on the network before the window
// repaints and takes input again.
constexpr int kSliceMs = 15;
// The progress bar's steps over the bytes to send.
constexpr int kSteps = 1000;

const QString kTitle = QStringLiteral("ファイルの転送");

QString timeLeftText(qint64 seconds) {
    // For example, 125 seconds gives 2 minutes and 5 seconds, and 59 seconds stays in seconds
    // alone.
    if (seconds < 60) return QStringLiteral("残り %1 秒").arg(seconds);
    return QStringLiteral("残り %1 分 %2 秒").arg(seconds / 60).arg(seconds % 60);
}

// "example.jp:2121 (FTPS)", as the author set it up.
QString serverText(const PublishTarget& target) {
    return QStringLiteral("%1:%2 (%3)").arg(target.host).arg(portOf(target)).arg(protocolName(target.protocol));
}

}  // namespace

FormFTP::FormFTP(const FtpSettings& settings, Prompter& prompter, QString userSettingsFile, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings_(settings),
      prompter_(prompter),
      userSettingsFile_(std::move(userSettingsFile)),
      Text1(new QPlainTextEdit(this)),
      progressB(new QProgressBar(this)),
      rate_(new QLabel(this)),
      cancel_(new QPushButton(QStringLiteral("中止"), this)),
      Command1(new QPushButton(QStringLiteral("閉じる"), this)) {
    setObjectName(QStringLiteral("FormFTP"));
    setWindowTitle(kTitle);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    progressB->setObjectName(QStringLiteral("progressB"));
    progressB->setRange(0, kSteps);
    progressB->setValue(0);
    // An empty format hides Qt's percent text until a run has a byte total.
    progressB->setFormat(QString());
    rate_->setObjectName(QStringLiteral("lblRate"));
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    cancel_->setEnabled(false);
    connect(cancel_, &QPushButton::clicked, this, &FormFTP::cancel);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    // An interval of 0 fires whenever the event loop is idle, so the work advances between
    // repaints and input.
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &FormFTP::onTick);
    setFixedSize(kInnerWidth, kInnerHeight);
}

FormFTP::~FormFTP() = default;

void FormFTP::setVariables(const QString& dirSend, const PublishTarget& target, bool notify) {
    QString folder = QDir::fromNativeSeparators(dirSend);
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    job_.sendFolder = folder;
    job_.target = target;
    job_.notify = notify;
}

void FormFTP::startFTP() {
    // A start while a run is going is ignored, and the log is cleared only for a fresh start, not
    // for a retry.
    if (isRunning()) return;
    Text1->clear();
    startRun();
}

void FormFTP::startRun() {
    // Only an FTPS target without a certificate in the job looks one up in the user settings file;
    // a certificate trusted just now is already in job_.
    if (job_.target.protocol == RemoteProtocol::Ftps && job_.target.trustedCertificate.isEmpty()) {
        const QSettings store(userSettingsFile_, QSettings::IniFormat);
        job_.target.trustedCertificate = trustedCertificate(store, job_.target);
    }
    failure_ = TransferFailure();
    // The new run replaces and destroys the previous one, and its log lines go straight to Text1.
    run_ = std::make_unique<TransferRun>(settings_, job_, [this](const QString& line) { appendLog(line); });
    Command1->setEnabled(false);
    cancel_->setEnabled(true);
    rate_->clear();
    rateOfRun_ = TransferRate();
    clock_.start();
    // When start fails, nothing is shown, but transferFinished is still emitted so the caller
    // learns the run ended.
    if (!run_->start()) {
        // Nothing to upload, nowhere to: no run, nothing to tell.
        Command1->setEnabled(true);
        cancel_->setEnabled(false);
        emit transferFinished();
        return;
    }
    showProgress();
    // A run may already be finished after start; it is handled at once without starting the timer.
    if (run_->finished())
        onRunFinished();
    else
        timer_.start();
}

void FormFTP::cancel() {
    if (run_ && !run_->finished()) run_->cancel();
}

void FormFTP::onTick() {
    // A run that ended short keeps the progress it had shown.
    if (run_->step(kSliceMs))
        onRunFinished();
    else
        showProgress();
}

void FormFTP::showProgress() {
    const qint64 total = run_->bytesTotal();
    // bytesDone is clamped to the total so the bar never passes full.
    const qint64 done = std::min(run_->bytesDone(), total);
    // With 250 of 1000 bytes done, 250 * 1000 / 1000 gives step 250; the product is computed in
    // qint64, and a zero total keeps the bar empty.
    progressB->setValue(total > 0 ? static_cast<int>(done * kSteps / total) : 0);
    progressB->setFormat(total > 0 ? QStringLiteral("%1 / %2").arg(byteSizeText(done), byteSizeText(total)) : QString());
    showRate(done, total);
}

void FormFTP::showRate(qint64 done, qint64 total) {
    const std::optional<qint64> rate = rateOfRun_.sample(clock_.elapsed(), done);
    // When sample gives no value, the label keeps its previous text.
    if (!rate) return;
    const qint64 bytesPerSecond = *rate;
    if (bytesPerSecond <= 0) {
        rate_->setText(QStringLiteral("待機中…"));
        return;
    }
    rate_->setText(QStringLiteral("%1/s　%2").arg(byteSizeText(bytesPerSecond),
                                                 timeLeftText((total - done + bytesPerSecond - 1) / bytesPerSecond)));
}

void FormFTP::onRunFinished() {
    // The timer stops first, so no tick reaches a run that is about to be replaced.
    timer_.stop();
    failure_ = run_->failure();
    // A retry is offered only for a run that did not complete; startRun then replaces run_ and
    // keeps the log.
    if (!run_->completed() && trustAndRetry()) {
        appendLog(QStringLiteral("# もう一度転送します"));
        startRun();
        return;
    }
    cancel_->setEnabled(false);
    Command1->setEnabled(true);
    if (run_->completed()) {
        showProgress();
        // After completion the bar is set to full even when the byte counts would give less.
        progressB->setValue(kSteps);
        rate_->setText(QStringLiteral("完了しました"));
        prompter_.message(QStringLiteral("完了しました"), Prompter::Buttons::Ok, Prompter::Icon::None, kTitle);
    } else if (run_->cancelled()) {
        rate_->setText(QStringLiteral("中止しました"));
    } else {
        rate_->setText(QStringLiteral("失敗しました"));
        tellFailure();
    }
    emit transferFinished();
}

bool FormFTP::trustAndRetry() {
    switch (failure_.kind) {
        case TransferFailure::Kind::CertificateUntrusted:
            return trustCertificate();
        case TransferFailure::Kind::HostKeyUnknown:
            return trustHostKey();
        default:
            return false;
    }
}

bool FormFTP::trustCertificate() {
    const QByteArray& pem = failure_.certificate;
    // A certificate already trusted that still fails is not offered again.
    if (pem.isEmpty() || job_.target.trustedCertificate == pem) return false;
    const QString text =
        QStringLiteral("%1 の証明書を確かめられませんでした。認証局の署名が無いか、名前が合いません。\r\n\r\n"
                       "SHA-256 指紋:\r\n%2\r\n\r\n"
                       "この指紋がサーバーの管理者から知らされたものと同じときだけ信頼してください。\r\n"
                       "このサーバーの証明書として信頼し、転送し直しますか？")
            .arg(serverText(job_.target), failure_.fingerprint);
    if (prompter_.message(text, Prompter::Buttons::YesNo, Prompter::Icon::Exclamation, kTitle) !=
        Prompter::Answer::Yes)
        return false;
    QSettings store(userSettingsFile_, QSettings::IniFormat);
    ::trustCertificate(store, job_.target, pem);
    job_.target.trustedCertificate = pem;
    return true;
}

bool FormFTP::trustHostKey() {
    const QString& fingerprint = failure_.fingerprint;
    if (fingerprint.isEmpty() || job_.target.acceptedHostKey == fingerprint) return false;
    const QString text = QStringLiteral("%1 のホスト鍵はまだ知られていません。\r\n\r\n"
                                        "指紋: %2\r\n\r\n"
                                        "この指紋がサーバーの管理者から知らされたものと同じときだけ接続してください。")
                             .arg(serverText(job_.target), fingerprint);
    enum Choice { Once, Always };
    // The choice indexes the button list: 0 is once, 1 is always, and "中止" or no answer returns
    // false.
    const std::optional<int> choice = prompter_.choose(
        text, {QStringLiteral("今回のみ"), QStringLiteral("常に"), QStringLiteral("中止")}, Prompter::Icon::Question,
        kTitle);
    if (choice != Once && choice != Always) return false;
    // The key is accepted in job_ even for "今回のみ", so the retry's failure check on fingerprint
    // equality does not ask again.
    job_.target.acceptedHostKey = fingerprint;
    if (choice == Always) {
        // run_ is still the failed run here, so its hostKeyCheck is the one stored.
        const Status kept = rememberHostKey(job_.target.host, portOf(job_.target), run_->hostKeyCheck());
        // The key is still accepted for this run when it cannot be kept.
        if (!kept.ok())
            prompter_.message(kept.error(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation, kTitle);
    }
    return true;
}

void FormFTP::tellFailure() {
    // A changed host key is never offered for trust; the message only names the known-hosts file
    // where the old key can be deleted.
    if (failure_.kind == TransferFailure::Kind::HostKeyChanged) {
        prompter_.message(
            QStringLiteral("警告: %1 のホスト鍵が、以前に記録されたものと違います。\r\n"
                           "第三者が通信に割り込んでいるおそれがあるため、接続しませんでした。\r\n\r\n"
                           "受け取った鍵の指紋: %2\r\n\r\n"
                           "サーバーの鍵を入れ替えたことが確かなときは、%3 から古い鍵を削除してください。")
                .arg(serverText(job_.target), failure_.fingerprint, knownHostsPath()),
            Prompter::Buttons::Ok, Prompter::Icon::Critical, kTitle);
        return;
    }
    QString text = failure_.message.isEmpty() ? QStringLiteral("転送できませんでした。") : failure_.message;
    // The detail, when present, follows the message after a blank line, in parentheses.
    if (!failure_.detail.isEmpty()) text += QStringLiteral("\r\n\r\n(") + failure_.detail + QLatin1Char(')');
    prompter_.message(text, Prompter::Buttons::Ok, Prompter::Icon::Exclamation, kTitle);
}

void FormFTP::appendLog(const QString& line) {
    Text1->appendPlainText(line);
    // Moving the cursor to the end keeps the newest line in view.
    Text1->moveCursor(QTextCursor::End);
    Text1->ensureCursorVisible();
}

void FormFTP::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Layout runs only for a normal window, so minimizing or maximizing leaves the children where
    // they are.
    if (isMinimized() || isMaximized()) return;
    const int w = width();
    const int h = height();
    // At 329 x 210, the log takes 210 - 19 - 33 = 158 px, the bar sits at y 158, the buttons at y
    // 177, and the rate label is 329 - 146 - 8 = 175 px wide.
    Text1->setGeometry(0, 0, w, h - kBarHeight - kButtonHeight);
    progressB->setGeometry(0, h - kBarHeight - kButtonHeight, w, kBarHeight);
    rate_->setGeometry(4, h - kButtonHeight, w - 2 * kButtonWidth - 8, kButtonHeight);
    cancel_->setGeometry(w - 2 * kButtonWidth, h - kButtonHeight, kButtonWidth, kButtonHeight);
    Command1->setGeometry(w - kButtonWidth, h - kButtonHeight, kButtonWidth, kButtonHeight);
}

void FormFTP::closeEvent(QCloseEvent* event) {
    // Closing in the middle of a run would leave the server half-written
    // with nobody to report it; "中止" ends a run properly.
    if (isRunning())
        event->ignore();
    else
        QWidget::closeEvent(event);
}
