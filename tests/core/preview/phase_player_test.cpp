/*
 * Tests PhasePlayer, which is polled with the current time and answers each call with one step:
 * draw a phase, skip a phase whose slot is already over, wait until a given time, or finished. The
 * slots come from each phase's start and time, measured from the first call. The tests build
 * phases with phasesOf and drive the player with hand-picked times, checking the step, the phase
 * index, the wake time and the drawn and skipped counters.
 */
#include "core/preview/phase_player.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Step = PhasePlayer::Step;

// Each start is the running sum of the earlier times, kept in 64 bits so long plays do not
// overflow.
std::vector<PreviewPhase> phasesOf(std::initializer_list<std::int32_t> times) {
    std::vector<PreviewPhase> phases;
    std::int64_t start = 0;
    for (std::int32_t time : times) {
        PreviewPhase phase;
        phase.time = time;
        phase.start = start;
        start += time;
        phases.push_back(phase);
    }
    return phases;
}

// The player asked at `now`, with a readable expectation on failure.
struct Asked {
    Step step;
    std::size_t phase;
    PlayTime wakeAt;
};
// Every call to next moves the player on, so each expect helper consumes one step and the calls
// must follow the play's order.
Asked ask(PhasePlayer& player, PlayTime now) {
    const PhasePlayer::Next next = player.next(now);
    return {next.step, next.phase, next.wakeAt};
}

void expectDraw(PhasePlayer& player, PlayTime now, std::size_t phase) {
    const Asked a = ask(player, now);
    EXPECT_EQ(a.step, Step::Draw) << "at " << now.count();
    EXPECT_EQ(a.phase, phase) << "at " << now.count();
}
void expectSkip(PhasePlayer& player, PlayTime now, std::size_t phase) {
    const Asked a = ask(player, now);
    EXPECT_EQ(a.step, Step::Skip) << "at " << now.count();
    EXPECT_EQ(a.phase, phase) << "at " << now.count();
}
void expectWait(PhasePlayer& player, PlayTime now, PlayTime until) {
    const Asked a = ask(player, now);
    EXPECT_EQ(a.step, Step::Wait) << "at " << now.count();
    EXPECT_EQ(a.wakeAt, until) << "at " << now.count();
}
void expectFinished(PhasePlayer& player, PlayTime now) {
    EXPECT_EQ(ask(player, now).step, Step::Finished);
}

// Starting at 5 s rather than zero shows that times are taken relative to the first call.
constexpr PlayTime origin = 5s;  // clocks do not start at zero

TEST(PhasePlayer, ShowsEachPhaseForItsTimeInOrder) {
    PhasePlayer player(phasesOf({1000, 1000, 1000}));
    expectDraw(player, origin, 0);
    // The wake time is the end of phase 0's slot, however early the player is asked.
    expectWait(player, origin + 3ms, origin + 1000ms);
    expectWait(player, origin + 999ms, origin + 1000ms);
    expectDraw(player, origin + 1000ms, 1);
    expectWait(player, origin + 1001ms, origin + 2000ms);
    // Woken a little late: the phase is still drawn, and the play keeps its
    // timetable instead of running late by the delay.
    expectDraw(player, origin + 2004ms, 2);
    // The wake time is phase 2's slot end at 3000, not 2004 + 1000.
    expectWait(player, origin + 2010ms, origin + 3000ms);
    expectFinished(player, origin + 3000ms);
    EXPECT_EQ(player.drawnCount(), 3);
    EXPECT_EQ(player.skippedCount(), 0);
    expectFinished(player, origin + 4s);
}

TEST(PhasePlayer, SkipsPhasesWhoseTimeIsOverUntilThePlayIsOnTime) {
    // Slots 0-50, 50-100, 100-150, 150-200, 200-250.
    PhasePlayer player(phasesOf({50, 50, 50, 50, 50}));
    expectDraw(player, origin, 0);
    // Drawing the first phase took 120 ms: phase 1's time is over, phase 2's is not.
    expectSkip(player, origin + 120ms, 1);
    expectDraw(player, origin + 120ms, 2);
    expectWait(player, origin + 121ms, origin + 150ms);
    expectDraw(player, origin + 150ms, 3);
    // At the very end of its time a phase is still drawn; a moment later it is skipped.
    expectDraw(player, origin + 200ms, 4);
    expectFinished(player, origin + 250ms);
    EXPECT_EQ(player.drawnCount(), 4);
    EXPECT_EQ(player.skippedCount(), 1);
}

TEST(PhasePlayer, SkipsEveryPhaseThatALongDrawOverran) {
    PhasePlayer player(phasesOf({50, 50, 50, 50}));
    expectDraw(player, origin, 0);
    // One microsecond past 150 ms, phases 1 and 2 have both ended and each is skipped by its own
    // call; phase 3, 150 to 200, is drawn.
    expectSkip(player, origin + 150ms + 1us, 1);
    expectSkip(player, origin + 150ms + 1us, 2);
    expectDraw(player, origin + 150ms + 1us, 3);
    expectWait(player, origin + 151ms, origin + 200ms);
    expectFinished(player, origin + 200ms);
    EXPECT_EQ(player.skippedCount(), 2);
}

TEST(PhasePlayer, AZeroTimePhaseIsDrawnAndFollowedAtOnce) {
    PhasePlayer player(phasesOf({0, 0, 500}));
    expectDraw(player, origin, 0);
    expectDraw(player, origin, 1);
    expectDraw(player, origin, 2);
    // Zero-length slots end where they begin, yet asked at exactly that moment they are drawn, one
    // per call.
    expectWait(player, origin, origin + 500ms);
    expectFinished(player, origin + 500ms);
    EXPECT_EQ(player.drawnCount(), 3);
}

TEST(PhasePlayer, StopDuringALongPhaseEndsThePlayAtOnce) {
    PhasePlayer player(phasesOf({60000, 1000}));
    expectDraw(player, origin, 0);
    expectWait(player, origin + 1s, origin + 60s);
    // After stop the next call reports finished before the wake time, and the drawn count stays at
    // 1.
    player.stop();
    expectFinished(player, origin + 1s);
    expectFinished(player, origin + 61s);
    EXPECT_EQ(player.drawnCount(), 1);
    EXPECT_EQ(player.skippedCount(), 0);
}

TEST(PhasePlayer, NoPhasesFinishAtOnce) {
    // With an empty list the first call already reports finished.
    PhasePlayer player({});
    expectFinished(player, origin);
    EXPECT_EQ(player.drawnCount(), 0);
}

TEST(PhasePlayer, ANegativeTimeGivesAPhaseThatIsAlreadyOver) {
    // Slots 0 to -100 (over before it begins) and -100 to 200.
    PhasePlayer player(phasesOf({-100, 300}));
    // Phase 0 would start at 0 but end at -100, so it is skipped at once; phase 1 starts at -100
    // and is drawn, then the player waits until its end at 200.
    expectSkip(player, origin, 0);
    expectDraw(player, origin, 1);
    expectWait(player, origin + 1ms, origin + 200ms);
    expectFinished(player, origin + 200ms);
}

}  // namespace
