/*
 * Steps a PhasePlayer from the UI thread. run() asks the player for its next step at the clock's
 * current time and applies the steps that change the picture in a loop. On Wait it arms the
 * single-shot timer and returns to the event loop, and the timer's timeout calls run() again.
 * finish() clears the state and emits finished(), both at the natural end and after stop().
 */
#include "ui/preview/phase_player_driver.h"

#include <algorithm>

PhasePlayerDriver::PhasePlayerDriver(PlayClock clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &PhasePlayerDriver::run);
}

void PhasePlayerDriver::play(std::vector<PreviewPhase> phases, PhaseDrawingTarget& target) {
    // Ends any running play first, so its finished() is emitted before the new player replaces it.
    stop();
    player_.emplace(std::move(phases));
    target_ = &target;
    playing_ = true;
    run();
}

void PhasePlayerDriver::stop() {
    if (!playing_) return;
    player_->stop();
    finish();
}

void PhasePlayerDriver::run() {
    while (playing_) {
        const PhasePlayer::Next next = player_->next(clock_());
        if (next.step == PhasePlayer::Step::Finished) return finish();
        if (next.step == PhasePlayer::Step::Wait) {
            // A long wait is taken in steps; waking early only asks again.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next.wakeAt - clock_());
            // Rounds up so the timer does not fire just before wakeAt, and caps the wait at 60 s.
            // A wake 90 s away sleeps 60 s, then run() asks again.
            timer_.start(static_cast<int>(std::clamp<qint64>(wait.count(), 0, 60'000)));
            return;
        }
        const PreviewPhase& phase = player_->phases()[next.phase];
        // A step that is neither Wait nor Finished hides the picture and moves it to the phase's
        // negated camera offset. Only a Draw step then clears it, fills the mask and shows it
        // again.
        target_->setPictureVisible(false);
        target_->movePicture({-phase.cameraX, -phase.cameraY});
        if (next.step == PhasePlayer::Step::Draw) {
            target_->clearPicture();
            target_->fillMask(phase.maskPoints);
            target_->setPictureVisible(true);
        }
    }
}

void PhasePlayerDriver::finish() {
    timer_.stop();
    playing_ = false;
    target_ = nullptr;
    emit finished();
}
