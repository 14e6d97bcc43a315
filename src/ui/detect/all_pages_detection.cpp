#include "ui/detect/all_pages_detection.h"

#include <QDir>
#include <QProgressDialog>
#include <QThread>
#include <utility>

#include "core/prompter.h"
#include "core/session/session.h"
#include "ui/detect/panel_detection_worker.h"

namespace {

QString pageName(const PageToFill& page) {
    if (page.storedIndex == PageToFill::WorkingPageIndex) return QStringLiteral("作業ページ");
    return QStringLiteral("%1 ページ").arg(page.storedIndex + 1);
}

}  // namespace

AllPagesDetection::AllPagesDetection(Session& session, Prompter& prompter, QWidget* window)
    : QObject(window), session_(session), prompter_(prompter), window_(window) {}

AllPagesDetection::~AllPagesDetection() {
    // The worker reads the stop flag it shares; the picture it is on is
    // finished, so nothing runs on once the program has gone.
    if (stop_) *stop_ = true;
    if (thread_) thread_->wait();
}

bool AllPagesDetection::searching() const {
    return thread_ && thread_->isRunning();
}

void AllPagesDetection::start(ReadingOrder order) {
    if (running()) return;
    pages_ = session_.pagesToFill();
    if (pages_.empty()) {
        prompter_.message(NothingToDoMessage, Prompter::Buttons::Ok, Prompter::Icon::Information);
        return;
    }
    failures_.clear();
    searched_ = 0;
    stop_ = std::make_shared<std::atomic_bool>(false);

    // Not modal: a modal progress dialog runs the event loop inside each
    // step it shows. The session refuses to fill a page the author changed meanwhile.
    progress_ = new QProgressDialog(QString(), QStringLiteral("キャンセル"), 0, int(pages_.size()), window_);
    progress_->setObjectName(QStringLiteral("FormDetectProgress"));
    progress_->setWindowTitle(QStringLiteral("すべてのページで検出"));
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(0);
    progress_->setLabelText(QStringLiteral("コマを検出しています… 0 / %1 ページ").arg(pages_.size()));
    progress_->setValue(0);
    // Its cancel button and its close box report a cancel, Escape a rejection.
    connect(progress_, &QProgressDialog::canceled, this, &AllPagesDetection::finish);
    connect(progress_, &QDialog::rejected, this, &AllPagesDetection::finish);
    progress_->show();

    QStringList paths;
    for (const PageToFill& page : pages_) paths << page.imagePath;
    auto* worker = new PanelDetectionWorker(paths, order, stop_);
    thread_ = new QThread(this);
    worker->moveToThread(thread_);
    connect(thread_, &QThread::started, worker, &PanelDetectionWorker::run);
    connect(worker, &PanelDetectionWorker::finished, thread_, &QThread::quit);
    connect(thread_, &QThread::finished, worker, &QObject::deleteLater);
    connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    // A run cancelled and started again: what the first one still reports is not this run's.
    connect(worker, &PanelDetectionWorker::detected, this,
            [this, run = stop_](int index, const PicturePanels& panels) {
                if (run == stop_) take(index, panels);
            });
    thread_->start();
}

void AllPagesDetection::take(int index, const PicturePanels& panels) {
    if (!running() || index < 0 || std::size_t(index) >= pages_.size()) return;
    PageToFill& page = pages_[std::size_t(index)];
    if (panels.ok())
        page.outlines = panels.outlines;
    else
        failures_ << QStringLiteral("%1: %2（%3）")
                         .arg(pageName(page), QDir::toNativeSeparators(page.imagePath), panels.error);
    ++searched_;
    progress_->setValue(searched_);
    progress_->setLabelText(
        QStringLiteral("コマを検出しています… %1 / %2 ページ").arg(searched_).arg(pages_.size()));
    if (std::size_t(searched_) == pages_.size()) finish();
}

void AllPagesDetection::finish() {
    if (!running()) return;
    *stop_ = true;
    QProgressDialog* progress = std::exchange(progress_, nullptr);
    progress->hide();
    progress->deleteLater();
    (void)session_.addPanelsToPages(pages_);
    pages_.clear();
    if (!failures_.isEmpty())
        prompter_.message(
            UnreadableMessage + QStringLiteral("\r\n\r\n") + failures_.join(QStringLiteral("\r\n")),
            Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
    emit finished();
}
