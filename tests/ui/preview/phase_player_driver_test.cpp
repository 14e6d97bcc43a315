/*
 * Tests the phase player driver with a recording target that logs each drawing call as a short
 * string, so a whole run can be compared as one list. phasesOf builds back-to-back phases: each
 * start is the sum of the earlier times, and the camera and mask size come from the phase number.
 * JumpingClock adds a chosen offset to the steady clock, so a test can make one draw look slow
 * without waiting for real.
 */
#include "ui/preview/phase_player_driver.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Records every call in order.
class RecordingTarget : public PhaseDrawingTarget {
public:
    QStringList calls;
    // Runs inside fillMask, so a test can act at the very moment a phase is drawn.
    std::function<void()> onFill;

    void setPictureVisible(bool visible) override { calls << (visible ? "show" : "hide"); }
    void movePicture(QPoint topLeft) override {
        calls << QStringLiteral("move %1,%2").arg(topLeft.x()).arg(topLeft.y());
    }
    void clearPicture() override { calls << "clear"; }
    void fillMask(const std::vector<Point>& mask) override {
        calls << QStringLiteral("fill %1").arg(mask.size());
        if (onFill) onFill();
    }
};

// For {100, 100, 100, 200} this gives starts 0, 100, 200 and 300, cameras (10,-1) to (40,-4), and
// masks of 1 to 4 points.
std::vector<PreviewPhase> phasesOf(std::initializer_list<std::int32_t> times) {
    std::vector<PreviewPhase> phases;
    std::int64_t start = 0;
    int n = 0;
    for (std::int32_t time : times) {
        PreviewPhase phase;
        phase.time = time;
        phase.start = start;
        phase.cameraX = 10 * ++n;
        phase.cameraY = -n;
        phase.maskPoints.resize(static_cast<std::size_t>(n));
        start += time;
        phases.push_back(phase);
    }
    return phases;
}

// The machine's clock plus a jump the test adds, to make a draw look slow.
struct JumpingClock {
    PlayTime jump{};
    PlayClock clock() {
        // The lambda captures this and a copy of the real clock, so later changes to jump show in
        // every reading. The JumpingClock must outlive the driver that holds the lambda.
        return [this, real = steadyPlayClock()] { return real() + jump; };
    }
};

TEST(PhasePlayerDriver, DrawsOnTimePhasesAndOnlyMovesTheHiddenPictureForLateOnes) {
    JumpingClock time;
    RecordingTarget target;
    // Drawing the first phase takes 310 ms: the times of the phases from
    // 100 to 200 and 200 to 300 ms are over, the one from 300 to 500 is not.
    target.onFill = [&] {
        // Only the first fill adds the jump: by the fill of the fourth phase, clear has been
        // logged twice.
        if (target.calls.count("clear") == 1) time.jump += 310ms;
    };
    PhasePlayerDriver driver(time.clock());
    QSignalSpy finished(&driver, &PhasePlayerDriver::finished);
    driver.play(phasesOf({100, 100, 100, 200}), target);
    ASSERT_TRUE(finished.wait(2000));
    // Each move uses the negated camera, so camera (10,-1) gives move -10,1. Late phases are still
    // hidden and moved, but only phases on time are cleared, filled and shown.
    EXPECT_EQ(target.calls, (QStringList{"hide", "move -10,1", "clear", "fill 1", "show",  //
                                         "hide", "move -20,2",                             //
                                         "hide", "move -30,3",                             //
                                         "hide", "move -40,4", "clear", "fill 4", "show"}));
    EXPECT_EQ(driver.drawnCount(), 2);
    EXPECT_EQ(driver.skippedCount(), 2);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(driver.isPlaying());
}

TEST(PhasePlayerDriver, StopDuringALongPhaseEndsAtOnce) {
    RecordingTarget target;
    PhasePlayerDriver driver;
    QSignalSpy finished(&driver, &PhasePlayerDriver::finished);
    driver.play(phasesOf({60000, 1000}), target);
    EXPECT_TRUE(driver.isPlaying());
    // A 60 s first phase cannot end within 30 ms, so finished can only come from the stop that
    // follows.
    EXPECT_FALSE(finished.wait(30));
    driver.stop();
    // stop emits finished at once, with no event loop turn in between.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(driver.isPlaying());
    const QStringList drawn = target.calls;
    EXPECT_EQ(drawn.count("show"), 1);
    // Nothing follows a stop, and a second stop does nothing.
    driver.stop();
    EXPECT_FALSE(finished.wait(50));
    EXPECT_EQ(target.calls, drawn);
}

TEST(PhasePlayerDriver, NoPhasesFinishWithoutDrawing) {
    RecordingTarget target;
    PhasePlayerDriver driver;
    QSignalSpy finished(&driver, &PhasePlayerDriver::finished);
    // An empty list emits finished inside play itself, before any wait.
    driver.play({}, target);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(target.calls.isEmpty());
}

}  // namespace
