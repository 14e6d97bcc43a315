#pragma once

#include "core/preview/phase_drawing_target.h"
#include "core/preview/phase_player.h"

#include <QObject>
#include <QTimer>

#include <optional>

// Plays phases on a drawing target in real time, on the UI thread: a
// single-shot timer wakes the player when the current phase's time is up, so
// the event loop runs between phases and a stop press arrives at once.
class PhasePlayerDriver : public QObject {
    Q_OBJECT
public:
    explicit PhasePlayerDriver(PlayClock clock = steadyPlayClock(), QObject* parent = nullptr);

    // Starts the play; the first phase is drawn before this returns. The
    // target must outlive the play.
    void play(std::vector<PreviewPhase> phases, PhaseDrawingTarget& target);
    // Ends a running play at once; finished() follows before this returns.
    void stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }

    // Of the last play.
    [[nodiscard]] int drawnCount() const { return player_ ? player_->drawnCount() : 0; }
    [[nodiscard]] int skippedCount() const { return player_ ? player_->skippedCount() : 0; }

signals:
    // The last phase's time is up, or the play was stopped.
    void finished();

private:
    void run();
    void finish();

    PlayClock clock_;
    QTimer timer_;
    std::optional<PhasePlayer> player_;
    PhaseDrawingTarget* target_ = nullptr;
    bool playing_ = false;
};
