#include "core/session/recovery_writer.h"

RecoveryWriter::RecoveryWriter(RecoveryClaim claim, Snapshot snapshot, QObject* parent)
    : QObject(parent), claim_(std::move(claim)), snapshot_(std::move(snapshot)) {
    thread_.setMaxThreadCount(1);
    delay_.setSingleShot(true);
    delay_.setTimerType(Qt::PreciseTimer);
    delay_.setInterval(kDefaultDelay);
    connect(&delay_, &QTimer::timeout, this, [this] {
        if (writing_)
            writeAgain_ = true;
        else
            startWrite();
    });
}

RecoveryWriter::~RecoveryWriter() {
    thread_.waitForDone();
}

void RecoveryWriter::changed() {
    // The write follows the last change by the delay, so a burst of edits is
    // written once; but an author who never pauses is not left unprotected.
    if (!delay_.isActive()) pendingSince_.start();
    if (delay_.isActive() && pendingSince_.elapsed() >= kLongestWaitInDelays * delay_.interval()) return;
    delay_.start();
}

void RecoveryWriter::clean() {
    delay_.stop();
    writeAgain_ = false;
    run([path = path()] { return removeRecoveryFile(path); },
        [this](const Status& status) { report(status); });
}

void RecoveryWriter::startWrite() {
    writing_ = true;
    const QDateTime at = QDateTime::currentDateTime();
    run([path = path(), snapshot = snapshot_(),
         at]() mutable { return writeRecoveryFile(path, std::move(snapshot), at); },
        [this, at](const Status& status) { writeFinished(status, at); });
}

void RecoveryWriter::writeFinished(const Status& status, const QDateTime& at) {
    writing_ = false;
    report(status);
    if (status.ok()) emit written(at);
    if (std::exchange(writeAgain_, false)) startWrite();
}

void RecoveryWriter::report(const Status& status) {
    if (status.ok()) {
        failure_.reset();
        return;
    }
    failure_ = status.error();
    emit failed(status.error());
}

void RecoveryWriter::run(std::function<Status()> job, std::function<void(const Status&)> done) {
    // The destructor waits for the thread, so `this` outlives every job; a
    // result that arrives after the writer is gone is dropped with it.
    thread_.start([this, job = std::move(job), done = std::move(done)] {
        const Status status = job();
        QMetaObject::invokeMethod(
            this, [done, status] { done(status); }, Qt::QueuedConnection);
    });
}
