#pragma once

#include "core/session/left_recoveries.h"
#include "core/session/recovery_writer.h"

#include <QObject>

#include <memory>
#include <vector>

class Shell;

// Keeps the editing session recoverable. At start it offers the sessions of
// editors that ended without closing; while the work has something to lose
// it keeps this session's recovery file up to date in the background; a
// clean exit removes the file.
class SessionRecovery : public QObject {
    Q_OBJECT
public:
    // `left`: the sessions found at start, before this editor's folder was
    // made (their image folders were kept).
    SessionRecovery(Shell& shell, std::vector<LeftRecovery> left);
    ~SessionRecovery() override;

    // The program ends as the author chose: nothing is left to recover.
    void cleanExit();

    [[nodiscard]] RecoveryWriter* writer() const { return writer_.get(); }

private:
    void workChanged();

    Shell& shell_;
    QStringList folders_;  // the editor folders the work's images are in
    std::unique_ptr<RecoveryWriter> writer_;
    bool failureShown_ = false;
};
