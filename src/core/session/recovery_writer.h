#pragma once

#include "core/formats/outcome.h"
#include "core/session/recovery_claim.h"
#include "core/session/recovery_file.h"

#include <QDateTime>
#include <QObject>
#include <QThreadPool>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// Keeps the recovery file up to date while the editor runs. A while after
// the last change it takes one snapshot of the session on the UI thread and
// encodes and writes it on a thread of its own, so the UI thread never waits
// for the disk. One write at a time: a change during a write leads to
// another write afterwards, with the later state.
class RecoveryWriter : public QObject {
    Q_OBJECT
public:
    using Snapshot = std::function<RecoverySnapshot()>;

    static constexpr std::chrono::milliseconds kDefaultDelay{3000};

    // Writes into `claim`'s file and holds its lock while the writer lives.
    // `snapshot` is called on the UI thread and copies the session.
    RecoveryWriter(RecoveryClaim claim, Snapshot snapshot, QObject* parent = nullptr);
    // Waits for a write in flight; the file stays (see clean()).
    ~RecoveryWriter() override;

    void setDelay(std::chrono::milliseconds delay) { delay_.setInterval(delay); }
    // A run of changes with no pause is written all the same once its first
    // change is this many delays old.
    static constexpr int kLongestWaitInDelays = 5;
    [[nodiscard]] const QString& path() const { return claim_.path(); }

    // The work changed: a write follows once the delay has passed without
    // another change.
    void changed();
    // Nothing is left to recover (clean exit, or a saved and unchanged work):
    // the file is removed after any write in flight, and waiting changes are
    // dropped.
    void clean();

    // Why the last write or removal failed; nothing once one succeeds.
    [[nodiscard]] const std::optional<QString>& failure() const { return failure_; }

signals:
    // The file now holds the session as it was at `at`.
    void written(const QDateTime& at);
    void failed(const QString& message);

private:
    void startWrite();
    void writeFinished(const Status& status, const QDateTime& at);
    void report(const Status& status);
    // Runs `job` on the writing thread and hands its result to `done` on
    // this object's thread.
    void run(std::function<Status()> job, std::function<void(const Status&)> done);

    RecoveryClaim claim_;
    Snapshot snapshot_;
    QTimer delay_;
    QElapsedTimer pendingSince_;
    // One thread: writes and removals reach the file in the order asked.
    QThreadPool thread_;
    bool writing_ = false;
    bool writeAgain_ = false;
    std::optional<QString> failure_;
};
