#include "ui/posting/form_ftp.h"

#include "core/prompter.h"

#include <QCloseEvent>
#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kInnerWidth = 329;
constexpr int kInnerHeight = 210;
constexpr int kBarHeight = 19;
constexpr int kButtonWidth = 73;
constexpr int kButtonHeight = 33;
// How long one timer tick may spend on the network before the window
// repaints and takes input again.
constexpr int kSliceMs = 15;

const QString kTitle = QStringLiteral("ファイルの転送");

}  // namespace

FormFTP::FormFTP(const FtpSettings& settings, Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings_(settings),
      prompter_(prompter),
      Text1(new QPlainTextEdit(this)),
      progressB(new QProgressBar(this)),
      Command1(new QPushButton(QStringLiteral("閉じる"), this)) {
    setObjectName(QStringLiteral("FormFTP"));
    setWindowTitle(kTitle);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    progressB->setObjectName(QStringLiteral("progressB"));
    progressB->setTextVisible(false);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &FormFTP::onTick);
    setFixedSize(kInnerWidth, kInnerHeight);
}

FormFTP::~FormFTP() = default;

void FormFTP::setVariables(const QString& dirSend, const QString& userName, const QString& password) {
    job_.server = settings_.server;
    browser_ = settings_.browser;
    QString folder = QDir::fromNativeSeparators(dirSend);
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    job_.sendFolder = folder;
    job_.userName = userName;
    job_.password = password;
}

void FormFTP::startFTP() {
    if (isRunning() || job_.empty()) return;
    Command1->setEnabled(false);
    Text1->clear();
    run_ = std::make_unique<TransferRun>(settings_, job_, [this](const QString& line) { appendLog(line); });
    (void)run_->start();
    progressB->setRange(0, std::max(0, run_->progressMaximum()));
    progressB->setValue(0);
    if (run_->finished())
        onRunFinished();
    else
        timer_.start();
}

void FormFTP::onTick() {
    const bool done = run_->step(kSliceMs);
    progressB->setValue(run_->progressValue());
    if (done) {
        timer_.stop();
        onRunFinished();
    }
}

void FormFTP::onRunFinished() {
    progressB->setValue(run_->progressValue());
    if (run_->completed()) {
        progressB->setValue(progressB->maximum());
        prompter_.message(QStringLiteral("完了しました"), Prompter::Buttons::Ok, Prompter::Icon::None,
                          kTitle);
    }
    Command1->setEnabled(true);
    emit transferFinished();
}

void FormFTP::appendLog(const QString& line) {
    Text1->appendPlainText(line);
    Text1->moveCursor(QTextCursor::End);
    Text1->ensureCursorVisible();
}

void FormFTP::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isMinimized() || isMaximized()) return;
    const int w = width();
    const int h = height();
    Text1->setGeometry(0, 0, w, h - kBarHeight - kButtonHeight);
    progressB->setGeometry(0, h - kBarHeight - kButtonHeight, w, kBarHeight);
    Command1->setGeometry(w - kButtonWidth, h - kButtonHeight, kButtonWidth, kButtonHeight);
}

void FormFTP::closeEvent(QCloseEvent* event) {
    // Closing in the middle of a run would leave the server half-written
    // with nobody to report it.
    if (isRunning())
        event->ignore();
    else
        QWidget::closeEvent(event);
}
