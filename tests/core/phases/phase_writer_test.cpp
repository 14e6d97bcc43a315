/*
 * Checks the phase writer from end to end. Each test builds pages of directions with the helpers
 * below and writes them through writePhaseFile into a temporary folder. It then compares the raw
 * bytes, or the phases that readPhaseFile parses back from them. A page's direction list is read
 * in order: stops and moves set the timing for the regions after them, and an effect reference
 * replays an EffectList entry from where the camera outline stands. Later tests call roundForStep
 * and interpolateMove directly through a recording PhaseSink, and the last ones check the failure
 * paths and the side file of phase kinds written beside the property file.
 */
#include "core/phases/phase_writer.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

#include "core/geometry/rounding.h"
#include "core/phases/phase_file_reader.h"
#include "core/phases/phase_kinds.h"
#include "core/phases/phase_steps.h"
#include "support/temp_dir.h"
#include "support/worked_example.h"

namespace {

// Builds a closed outline of five points whose last point repeats the first, so rect(0, 0, 200,
// 100) walks (0,0), (200,0), (200,100), (0,100), (0,0).
std::vector<Point> rect(int l, int t, int r, int b) {
    return {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
}

// Formats an outline the way a written poly value reads: each x then y, shifted by dx and dy,
// joined by commas with no spaces. For example, poly(rect(0, 0, 1, 1), 5) gives
// "5,0,6,0,6,1,5,1,5,0".
QString poly(const std::vector<Point>& points, int dx = 0, int dy = 0) {
    QStringList parts;
    for (const Point& p : points) parts << QString::number(p.x + dx) << QString::number(p.y + dy);
    return parts.join(u',');
}

// Timing directions carry their milliseconds in one value slot, and effectRef puts its EffectList
// index in that same slot, so an out-of-range index is just a number here.
Direction stop(int ms) {
    return Direction::timing(KindStopTime, ms);
}
Direction move(int ms) {
    return Direction::timing(KindMoveTime, ms);
}
Direction region(std::vector<Point> points) {
    return Direction::region(std::move(points));
}
Direction effectRef(int index) {
    return Direction::timing(KindEffect, index);
}

// Keeps directionCount equal to the list's size, because Page carries both; an empty image path
// leaves the page without a picture.
Page page(std::vector<Direction> directions, const QString& image = {}) {
    Page p;
    p.directionCount = static_cast<std::int32_t>(directions.size());
    p.directions = std::move(directions);
    p.imagePath = image;
    return p;
}

// An effect point is a one-point direction whose coordinates the tests use as an offset from where
// the camera outline stands, not as an absolute position.
Direction effectPoint(int x, int y) {
    Direction d;
    d.kind = KindEffectPoint;
    d.pointCount = 1;
    d.points = std::vector<Point>{{x, y}};
    return d;
}

// Pairs the count with the list as page() does; the name is fixed because no test reads it.
Effect effect(std::vector<Direction> directions) {
    Effect e;
    e.directionCount = static_cast<std::int32_t>(directions.size());
    e.directions = std::move(directions);
    e.name = "test";
    return e;
}

// Holds the writer's own report, the file bytes exactly as on disk, and those bytes parsed back,
// so a test can check whichever level it needs.
struct Written {
    PhaseWriteResult result;
    QByteArray bytes;
    WrittenPhaseFile file;
};

// The bytes are read before the TempDir goes out of scope and removes its folder, so Written holds
// everything once this returns.
Written write(const std::vector<Page>& pages, const EffectList& effects = {}) {
    TempDir dir;
    const QString path = dir.file("out.prop");
    Written w;
    w.result = writePhaseFile(pages, effects, path);
    w.bytes = readAll(path);
    w.file = readPhaseFile(w.bytes);
    return w;
}

// Two 200 by 100 boxes with B 100 pixels right of A, so a move between them only shifts x by 100
// and keeps the size.
const std::vector<Point> A = rect(0, 0, 200, 100);
const std::vector<Point> B = rect(100, 0, 300, 100);

// A stop of 1000 and a move of 100 come before two regions: 100 / 50 gives two steps, so A, two
// steps and B make the four phases. 1000 is above the short-stop limit, so nothing is clamped.
TEST(PhaseWriter, WorkedExampleByteForByte) {
    TempDir images;
    const QString image = images.write("pics/p1.jpg", "jpeg");
    const Written w = write({page({stop(1000), move(100), region(A), region(B)}, image)});
    ASSERT_TRUE(w.result.ok) << w.result.error.toStdString();
    EXPECT_EQ(w.bytes, kWorkedExamplePhases);
    EXPECT_EQ(w.result.phaseCount, 4);
    EXPECT_EQ(w.result.clampedStopTimes, 0);
}

// Even with nothing to write, both count lines appear, each ended by CRLF.
TEST(PhaseWriter, NoPagesWritesOnlyTheTwoCounts) {
    const Written w = write({});
    ASSERT_TRUE(w.result.ok);
    EXPECT_EQ(w.bytes, QByteArray("lp.images.count=0\r\nlp.phases.count=0\r\n"));
}

// Every page gets an image line whether or not it has regions; a path naming no existing file
// leaves the name after "images/phases/" empty.
TEST(PhaseWriter, PageWithoutRegionsHasItsImageLineAndNoPhases) {
    TempDir images;
    const Written w = write({page({stop(500), move(200)}, images.write("a.jpg", "x")),
                             page({stop(500)}, images.file("missing.jpg"))});
    EXPECT_EQ(w.bytes, QByteArray("lp.images.count=2\r\n"
                                  "lp.images.0.URL=images/phases/a.jpg\r\n"
                                  "lp.images.1.URL=images/phases/\r\n"
                                  "lp.phases.count=0\r\n"));
}

// Stops of 50 ms or less, zero and negative included, come out as 50 for the region after them and
// for the next region too, because the stop stays set. A stop of 51 is kept, and a page with no
// stop direction uses 1000.
TEST(PhaseWriter, ShortStopTimesBecomeFiftyAndStaySo) {
    for (const int ms : {0, 30, 50, -10}) {
        const Written w = write({page({stop(ms), move(30), region(A), region(B)})});
        // Two regions with no effect give exactly two phases, whatever the stop.
        ASSERT_EQ(w.file.phases.size(), 2u) << ms;
        EXPECT_EQ(w.file.phases[0].time, 50) << ms;
        EXPECT_EQ(w.file.phases[1].time, 50) << ms;
    }
    EXPECT_EQ(write({page({stop(51), region(A)})}).file.phases[0].time, 51);
    EXPECT_EQ(write({page({region(A)})}).file.phases[0].time, 1000);
}

// The cases pin the step count: zero and negative moves still give one step, 30 and 49 give none,
// 75 gives one, and 500 and 1000 give 10 and 20. A and B are the outer phases, so there are steps
// + 2 phases.
TEST(PhaseWriter, MoveTimeGivesOneStepPerFiftyMilliseconds) {
    struct Case {
        int moveMs;
        std::size_t steps;
    };
    for (const Case c :
         {Case{0, 1}, Case{-20, 1}, Case{30, 0}, Case{49, 0}, Case{75, 1}, Case{500, 10}, Case{1000, 20}}) {
        const Written w = write({page({move(c.moveMs), region(A), region(B)})});
        ASSERT_EQ(w.file.phases.size(), c.steps + 2) << c.moveMs;
        EXPECT_EQ(w.file.phases.front().poly, poly(A));
        EXPECT_EQ(w.file.phases.back().poly, poly(B));
        // B takes the default stop of 1000 because the page sets none.
        EXPECT_EQ(w.file.phases.back().time, 1000);
        if (c.steps > 0) {
            EXPECT_EQ(w.file.phases[1].poly, poly(A)) << "the first step repeats the source";
        }
        // With 500 ms, for example, the 10 steps sit at x offsets 0, 10, ..., 90, each shown for
        // 50 ms.
        for (std::size_t i = 1; i <= c.steps; ++i) {
            EXPECT_EQ(w.file.phases[i].time, 50);
            // Evenly spread: step G sits at 100 * G / steps, rounded halves to even.
            const int dx = static_cast<int>(
                std::nearbyint(100.0 * static_cast<double>(i - 1) / static_cast<double>(c.steps)));
            EXPECT_EQ(w.file.phases[i].poly, poly(A, dx)) << c.moveMs << " step " << i;
        }
    }
}

// The stop and move set after page one's only region apply from page two on. A keeps the default
// 1000, and B is shown for 300 with no steps before it. Then 200 / 50 gives four steps to C, which
// is also shown for 300.
TEST(PhaseWriter, StopAndMoveTimesCarryOverToTheNextPage) {
    const std::vector<Point> C = rect(0, 200, 200, 300);
    const Written w = write({page({region(A), stop(300), move(200)}), page({region(B), region(C)})});
    ASSERT_EQ(w.file.phases.size(), 1u + 1u + 4u + 1u) << "no move crosses the page boundary";
    EXPECT_EQ(w.file.phases[0].image, 0);
    EXPECT_EQ(w.file.phases[0].time, 1000);
    EXPECT_EQ(w.file.phases[1].image, 1);
    EXPECT_EQ(w.file.phases[1].poly, poly(B));
    EXPECT_EQ(w.file.phases[1].time, 300);
    EXPECT_EQ(w.file.phases[2].poly, poly(B));
    EXPECT_EQ(w.file.phases[6].poly, poly(C));
    EXPECT_EQ(w.file.phases[6].time, 300);
    EXPECT_EQ(w.file.phaseCount, 7);
}

TEST(PhaseWriter, CameraCentresAStageSizedWindowOnTheBox) {
    // One point (100, 50): box (100, 50, 101, 51); 100.5 - 400 = -299.5 and
    // 50.5 - 275 = -224.5 round to the even neighbours.
    const Written one = write({page({region({{100, 50}})})});
    ASSERT_EQ(one.file.phases.size(), 1u);
    EXPECT_EQ(one.file.phases[0].poly, "100,50");
    EXPECT_EQ(one.file.phases[0].cord, "-300,-224");
    const Written odd = write({page({region(rect(-1, -3, 4, 2))})});
    EXPECT_EQ(odd.file.phases[0].cord, "-398,-276");  // 1.5 - 400 -> -398.5 -> -398; -0.5 - 275 -> -276
    TempDir dir;
    // A 640 by 480 stage moves the window: A's centre (100, 50) less (320, 240) gives (-220,
    // -190).
    ASSERT_TRUE(writePhaseFile(std::vector<Page>{page({region(A)})}, {}, dir.file("s.prop"), {640, 480}).ok);
    EXPECT_EQ(readPhaseFile(readAll(dir.file("s.prop"))).phases[0].cord, "-220,-190");
}

// The effect's stop of 200 gets its own phase showing A unmoved. The 1000 ms move then gives 19
// steps of 5 pixels, each shown for 50 ms, so the last shown offset is 95 in either direction.
TEST(PhaseWriter, LongEffectMoveStepsFivePixelsEitherWay) {
    for (const int dx : {100, -100}) {
        EffectList effects;
        effects.effects.push_back(effect({stop(200), move(1000), effectPoint(dx, 0)}));
        const Written w = write({page({region(A), effectRef(0)})}, effects);
        ASSERT_EQ(w.file.phases.size(), 1u + 1u + 19u) << dx;
        EXPECT_EQ(w.file.phases[1].poly, poly(A)) << "a non-zero stop first shows the start position";
        EXPECT_EQ(w.file.phases[1].time, 200);
        for (int i = 1; i <= 19; ++i) {
            // dx / 100 is +1 or -1, so the offsets run ±5, ±10, ... up to ±95.
            EXPECT_EQ(w.file.phases[static_cast<std::size_t>(i) + 1].poly, poly(A, dx / 100 * 5 * i))
                << dx << " " << i;
            EXPECT_EQ(w.file.phases[static_cast<std::size_t>(i) + 1].time, 50);
        }
    }
}

// With a move of 100 ms or less, each effect point is one jump and the offsets add up: +10, then
// -20 gives -10, then (+10, +5) gives (0, 5). Each jump is shown for the effect's stop of 200, and
// no separate start phase is written.
TEST(PhaseWriter, ShortEffectMoveJumpsOncePerPoint) {
    EffectList effects;
    effects.effects.push_back(
        effect({stop(200), move(100), effectPoint(10, 0), effectPoint(-20, 0), effectPoint(10, 5)}));
    const Written w = write({page({region(A), effectRef(0)})}, effects);
    ASSERT_EQ(w.file.phases.size(), 4u);
    EXPECT_EQ(w.file.phases[1].poly, poly(A, 10));
    EXPECT_EQ(w.file.phases[2].poly, poly(A, -10));
    EXPECT_EQ(w.file.phases[3].poly, poly(A, 0, 5));
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(w.file.phases[i].time, 200);
}

// Per the cases, 150 ms gives two steps and 151 ms gives three. Each step is the point's offset
// times 50 over the move time, rounded, and the last step is held at the target when a full step
// would pass it.
TEST(PhaseWriter, EffectStepsAreRoundedAndNeverPassTheirTarget) {
    struct Case {
        int moveMs;
        int dx;
        std::vector<int> offsets;
    };
    const std::vector<Case> cases = {
        {150, 15, {5, 10}},         // a = 2 steps of 5: stops short of 15
        {151, 10, {3, 6, 9}},       // 500 / 151 rounds to 3
        {151, 11, {4, 8, 11}},      // 550 / 151 rounds to 4: the third step is held at 11
        {151, -11, {-4, -8, -11}},  // the same to the left
        {101, 1, {0, 0}},           // 50 / 101 rounds to 0: the camera stays put
        {100, 7, {7}},              // 100 ms or less: one jump
        {-5, 7, {7}},
    };
    for (const Case& c : cases) {
        EffectList effects;
        effects.effects.push_back(effect({move(c.moveMs), effectPoint(c.dx, 0)}));
        const Written w = write({page({region(A), effectRef(0)})}, effects);
        // The phases are A plus one per expected offset, checked in order after A.
        ASSERT_EQ(w.file.phases.size(), c.offsets.size() + 1) << c.moveMs << " " << c.dx;
        for (std::size_t i = 0; i < c.offsets.size(); ++i)
            EXPECT_EQ(w.file.phases[i + 1].poly, poly(A, c.offsets[i]))
                << c.moveMs << " " << c.dx << " " << i;
    }
}

TEST(PhaseWriter, EffectContinuesFromWhereItsLastPointLeftTheCamera) {
    EffectList effects;
    effects.effects.push_back(effect({move(150), effectPoint(15, 0), stop(70), effectPoint(0, 8)}));
    const Written w = write({page({region(A), effectRef(0)})}, effects);
    // (15, 0): two steps 5, 10; then a stop of 70 shows (10, 0) before the
    // steps of (0, 8): 8 * 50 / 150 rounds to 3, so 3 and 6.
    ASSERT_EQ(w.file.phases.size(), 1u + 2u + 1u + 2u);
    // Phase 3 is the stop of 70, still at the last step's offset (10, 0) rather than the full 15.
    EXPECT_EQ(w.file.phases[3].poly, poly(A, 10));
    EXPECT_EQ(w.file.phases[3].time, 70);
    EXPECT_EQ(w.file.phases[4].poly, poly(A, 10, 3));
    EXPECT_EQ(w.file.phases[5].poly, poly(A, 10, 6));
}

// The page's move of 100 gives two steps. The first repeats the effect's last outline (A shifted
// 10), and the second sits halfway between x 10 and x 100, at 55; then B follows.
TEST(PhaseWriter, RegionAfterAnEffectIsReachedFromTheEffectsLastPhase) {
    EffectList effects;
    effects.effects.push_back(effect({stop(300), move(100), effectPoint(10, 0)}));
    const Written w = write({page({move(100), region(A), effectRef(0), region(B)})}, effects);
    ASSERT_EQ(w.file.phases.size(), 5u);
    EXPECT_EQ(w.file.phases[0].poly, poly(A));
    EXPECT_EQ(w.file.phases[1].poly, poly(A, 10));  // the effect starts at the region before it
    EXPECT_EQ(w.file.phases[1].time, 300);
    EXPECT_EQ(w.file.phases[2].poly, poly(A, 10));  // the move out of it starts at its last phase
    EXPECT_EQ(w.file.phases[3].poly, poly(A, 55));  // halfway from x 10 to x 100
    EXPECT_EQ(w.file.phases[4].poly, poly(B));
}

// On page two the effect starts from A, page one's last region, and its phase takes page two's
// image.
TEST(PhaseWriter, EffectBeforeAnyRegionStartsFromThePreviousPagesLastRegion) {
    EffectList effects;
    effects.effects.push_back(effect({stop(300), effectPoint(0, 10)}));
    const Written w = write({page({region(A)}), page({effectRef(0), move(100), region(B)})}, effects);
    // The phases are A, the effect's jump, two move steps from it, and B.
    ASSERT_EQ(w.file.phases.size(), 5u);
    EXPECT_EQ(w.file.phases[1].image, 1);
    EXPECT_EQ(w.file.phases[1].poly, poly(A, 0, 10));
    EXPECT_EQ(w.file.phases[2].poly, poly(A, 0, 10));
    EXPECT_EQ(w.file.phases[4].poly, poly(B));
    // With no region before it at all, the effect has nothing to move and
    // shows nothing; the region after it is not reached by a move.
    const Written alone = write({page({effectRef(0), region(B)})}, effects);
    // Only B is written, because the effect had no outline to move.
    ASSERT_EQ(alone.file.phases.size(), 1u);
    EXPECT_EQ(alone.file.phases[0].poly, poly(B));
}

// Each run of effect 0 adds another 10 to where the camera stands, so the second run ends at 20;
// effect 1 has no directions and writes nothing.
TEST(PhaseWriter, EffectsAfterEffectsChainWithoutMoves) {
    EffectList effects;
    effects.effects.push_back(effect({stop(300), effectPoint(10, 0)}));
    effects.effects.push_back(effect({}));  // no points: an empty run
    const Written w =
        write({page({region(A), effectRef(0), effectRef(0), effectRef(1), region(B)})}, effects);
    ASSERT_EQ(w.file.phases.size(), 1u + 1u + 1u + 1u);
    EXPECT_EQ(w.file.phases[1].poly, poly(A, 10));
    EXPECT_EQ(w.file.phases[2].poly, poly(A, 20));
    EXPECT_EQ(w.file.phases[3].poly, poly(B)) << "an empty effect run leads to no move";
}

// Only index 0 exists, so 1, 7 and -1 all fall outside the list. The output must then match the
// page with no reference at all, byte for byte, move steps included.
TEST(PhaseWriter, UnknownEffectIndexIsSkipped) {
    EffectList effects;
    effects.effects.push_back(effect({stop(300), effectPoint(10, 0)}));
    const Written plain = write({page({move(100), region(A), region(B)})});
    for (const int index : {1, 7, -1})
        EXPECT_EQ(write({page({move(100), region(A), effectRef(index), region(B)})}, effects).bytes,
                  plain.bytes)
            << index;
}

// 40000 becomes 32767 and the effect's -40000 becomes -32768, which makes two clamps; 32767 itself
// fits and is not counted.
TEST(PhaseWriter, StopTimesBeyondSixteenBitsAreClampedAndCounted) {
    EffectList effects;
    effects.effects.push_back(effect({stop(-40000), effectPoint(1, 0)}));
    const Written w = write({page({stop(40000), region(A), effectRef(0), stop(32767), region(B)})}, effects);
    ASSERT_TRUE(w.result.ok);
    // The phases are A, the effect's one jump, 20 steps to B (the count a page gives with no move
    // set, as in the side-file cases), and B.
    ASSERT_EQ(w.file.phases.size(), 1u + 1u + 20u + 1u);
    EXPECT_EQ(w.file.phases[0].time, 32767);
    EXPECT_EQ(w.file.phases[1].time, -32768);
    EXPECT_EQ(w.file.phases.back().time, 32767);
    EXPECT_EQ(w.result.clampedStopTimes, 2);
}

TEST(PhaseWriter, MoveFromAZeroWidthBoxScalesTheTarget) {
    // The source has no width, so the steps are built from the target's
    // first three points (the source's count), scaled about the target's
    // corner and shifted by (Ql - Pl) * G / S.
    const std::vector<Point> line = {{100, 0}, {100, 100}, {100, 0}};
    const std::vector<Point> target = rect(200, 0, 400, 100);
    const Written w = write({page({move(100), region(line), region(target)})});
    // The two regions plus the two steps of a 100 ms move.
    ASSERT_EQ(w.file.phases.size(), 4u);
    EXPECT_EQ(w.file.phases[1].poly, "200,0,300,0,300,100");  // x scale 0.5, no shift
    EXPECT_EQ(w.file.phases[2].poly, "250,0,450,0,450,100");  // x scale 1, shift 50
    EXPECT_EQ(w.file.phases[3].poly, poly(target));
}

TEST(PhaseWriter, MoveScalesTheBoxLinearly) {
    // From a 100 x 100 box to a 200 x 50 box 100 pixels right, in 4 steps.
    const std::vector<Point> from = rect(0, 0, 100, 100);
    const std::vector<Point> to = rect(100, 0, 300, 50);
    const Written w = write({page({move(200), region(from), region(to)})});
    ASSERT_EQ(w.file.phases.size(), 6u);
    EXPECT_EQ(w.file.phases[1].poly, poly(from));
    EXPECT_EQ(w.file.phases[2].poly, poly(rect(25, 0, 150, 88)));  // fx 1.25, fy 0.875: 87.5 -> 88
    // At g = 2, fx is 1.5 and fy is 0.75 with a shift of 50, which gives right 200 and bottom 75.
    EXPECT_EQ(w.file.phases[3].poly, poly(rect(50, 0, 200, 75)));
    EXPECT_EQ(w.file.phases[4].poly, poly(rect(75, 0, 250, 62)));  // 62.5 -> 62
}

// Values of one to ten digits, negatives and the int32 minimum each come back exactly as poly()
// formats them.
TEST(PhaseWriter, NumbersOnBothSidesOfFourDigitsAreWrittenWhole) {
    const int min = std::numeric_limits<std::int32_t>::min();
    const std::vector<Point> outline = {{0, -1},       {9, 10},         {999, 1000},
                                        {9999, 10000}, {-9999, -10000}, {min, 123456789}};
    const Written w = write({page({region(outline)})});
    ASSERT_EQ(w.file.phases.size(), 1u);
    EXPECT_EQ(w.file.phases[0].poly, poly(outline));
}

TEST(PhaseWriter, PhaseNumbersCountOnAcrossEveryNumberOfDigits) {
    // 1 000 steps between two phases: numbers 0 to 1001, four lines each.
    const Written w = write({page({move(50000), region(A), region(B)})});
    ASSERT_EQ(w.result.phaseCount, 1002);
    // Splitting on '\n' keeps each line's '\r', hence the '\r' in the expected count line.
    const QList<QByteArray> lines = w.bytes.split('\n');
    qsizetype at = 0;
    while (at < lines.size() && !lines[at].startsWith("lp.phases.0.image=")) ++at;
    ASSERT_LT(at + 4 * 1002, lines.size());
    // Each phase writes its four keys in this order, numbered from 0 with no gaps.
    for (int k = 0; k < 1002; ++k)
        for (const char* key : {".image=", ".poly.cord=", ".time=", ".cord="})
            ASSERT_TRUE(lines[at++].startsWith("lp.phases." + QByteArray::number(k) + key)) << k << key;
    EXPECT_EQ(lines[at], "lp.phases.count=1002\r");
}

// The first region spans the whole int32 range. Adding the effect's offset (max, min) to the
// one-point region (max, min) would overflow, so the written point must stay at the limits. The
// phases are the first region, two steps, the second region, and 19 effect steps.
TEST(PhaseWriter, ExtremeCoordinatesAndOffsetsStayWithin32Bits) {
    const int max = std::numeric_limits<std::int32_t>::max();
    const int min = std::numeric_limits<std::int32_t>::min();
    EffectList effects;
    effects.effects.push_back(effect({move(1000), effectPoint(max, min)}));
    const Written w = write(
        {page({move(100), region({{min, min}, {max, max}}), region({{max, min}}), effectRef(0)})}, effects);
    ASSERT_TRUE(w.result.ok);
    ASSERT_EQ(w.file.phases.size(), 1u + 2u + 1u + 19u);
    EXPECT_EQ(w.file.phases.back().poly, QStringLiteral("%1,%2").arg(max).arg(min)) << "offsets saturate";
}

// roundForStep must agree with roundHalfEven on halves of both signs, on values just inside and
// outside the int32 range, on huge values, on infinities and on NaN, so that steps and geometry
// round alike.
TEST(PhaseWriter, StepRoundingMatchesTheGeometryRounding) {
    const double max = std::numeric_limits<std::int32_t>::max();
    const double min = std::numeric_limits<std::int32_t>::min();
    for (const double v : {0.0,
                           0.5,
                           1.5,
                           2.5,
                           -0.5,
                           -1.5,
                           -249.5,
                           3.5,
                           2.4999999999999996,
                           1e-300,
                           -7.25,
                           87.5,
                           62.5,
                           max - 0.5,
                           max - 0.4,
                           max + 0.6,
                           min + 0.5,
                           min - 0.4,
                           min - 7.0,
                           1e12,
                           -1e12,
                           3e15 + 0.5,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(roundForStep(v), roundHalfEven(v)) << v;
}

// Collects the steps of a move.
struct StepRecorder final : PhaseSink {
    // Records one outline per call, in call order; the time argument is ignored.
    std::vector<std::vector<Point>> steps;
    void phase(std::span<const Point> outline, std::int32_t) override {
        steps.emplace_back(outline.begin(), outline.end());
    }
};

TEST(PhaseWriter, MoveStepsFollowTheFormulaOnBothSidesOfTheSafeRange) {
    // Each step scales about the source's corner, rounds (halves to even),
    // shifts and rounds again; small boxes take the quick path, boxes near the 32-bit limit the
    // checked one, and some moves cross from one to the other midway.
    const int big = 1 << 30;
    const int top = std::numeric_limits<std::int32_t>::max();
    const std::vector<std::pair<std::vector<Point>, std::vector<Point>>> moves = {
        {rect(0, 0, 100, 100), rect(100, 0, 300, 50)},
        {rect(-517, -33, -3, 415), rect(7, 9, 8, 10)},
        {rect(0, 0, 3, 3), rect(-2000000, 5, 2000000, 6)},
        {rect(0, 0, big, 7), rect(big, 0, top, 9)},
        {rect(-big, -big, big, big), rect(0, 0, 1, 1)},
        {rect(0, 0, 1, 1), rect(-2 * big, 0, top, 1)},
    };
    for (const auto& [from, to] : moves) {
        StepRecorder recorder;
        // 1000 ms gives 20 steps, g from 0 to 19, so g = 0 reproduces the source and the target
        // itself is never among them.
        interpolateMove(from, to, 1000, recorder);
        ASSERT_EQ(recorder.steps.size(), 20u);
        const Box p = phaseBox(from);
        const Box q = phaseBox(to);
        for (std::size_t g = 0; g < 20; ++g) {
            // Differences are taken in 64 bits so that two 32-bit lefts far apart cannot overflow.
            // For the first move at g = 10: f = (200 / 100 - 1) * 0.5 + 1 = 1.5 and the shift is
            // 50, so x 100 goes to round(100 * 1.5) + 0 + 50 = 200.
            const auto axis = [&](std::int32_t v, std::int32_t pl, std::int64_t pw, std::int32_t ql,
                                  std::int64_t qw) {
                const double f = (static_cast<double>(qw) / static_cast<double>(pw) - 1.0) *
                                     static_cast<double>(g) / 20.0 +
                                 1.0;
                const double shift =
                    static_cast<double>(std::int64_t{ql} - pl) * static_cast<double>(g) / 20.0;
                // The scaled distance is rounded without saturating; only the
                // coordinate is brought into 32 bits.
                return roundHalfEven(std::nearbyint(static_cast<double>(std::int64_t{v} - pl) * f) + pl +
                                     shift);
            };
            for (std::size_t i = 0; i < from.size(); ++i) {
                const Point want{axis(from[i].x, p.left, boxWidth(p), q.left, boxWidth(q)),
                                 axis(from[i].y, p.top, boxHeight(p), q.top, boxHeight(q))};
                EXPECT_EQ(recorder.steps[g][i], want) << "step " << g << " point " << i;
            }
        }
    }
}

TEST(PhaseWriter, FailureLeavesAnExistingFileAsItWas) {
    TempDir dir;
    const QString path = dir.write("out.prop", "earlier");
    const QString noSideFile = dir.file("no/such/folder/out.phases.json");
    // The side file's folder does not exist, so the write fails with an error naming the side
    // file, and the property file that was already there keeps its content.
    const PhaseWriteResult r = writePhaseFile(std::vector<Page>{page({region(A)})}, {}, path, {}, noSideFile);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("out.phases.json")) << r.error.toStdString();
    EXPECT_EQ(readAll(path), QByteArray("earlier"));

    // Here the property file's own folder is missing, and the error names that file.
    const QString missingFolder = dir.file("no/such/folder/out.prop");
    const PhaseWriteResult r2 = writePhaseFile(std::vector<Page>{page({region(A)})}, {}, missingFolder);
    EXPECT_FALSE(r2.ok);
    EXPECT_TRUE(r2.error.contains("out.prop")) << r2.error.toStdString();

    // Pages read one at a time: a read that fails, or that finds fewer pages
    // than the image list named, writes nothing.
    const std::vector<QString> twoImages = {QString(), QString()};
    // A PageFeed calls use once per page and returns a Status; the writer reports a failing feed's
    // text unchanged.
    const PageFeed failing = [](const std::function<void(const Page&)>& use) -> Status {
        use(page({region(A)}));
        return Failure{QStringLiteral("work.json: not JSON (at byte 9: illegal value)")};
    };
    const PhaseWriteResult r3 = writePhaseFile(twoImages, failing, {}, path);
    EXPECT_FALSE(r3.ok);
    EXPECT_EQ(r3.error, QStringLiteral("work.json: not JSON (at byte 9: illegal value)"));
    // This feed succeeds but delivers one page for two image names, and the writer refuses it,
    // still leaving the earlier file alone.
    const PageFeed short1 = [](const std::function<void(const Page&)>& use) -> Status {
        use(page({region(A)}));
        return succeeded();
    };
    const PhaseWriteResult r4 = writePhaseFile(twoImages, short1, {}, path);
    EXPECT_FALSE(r4.ok);
    EXPECT_TRUE(r4.error.contains("2 pages listed, 1 read")) << r4.error.toStdString();
    EXPECT_EQ(readAll(path), QByteArray("earlier"));
}

// The file name on disk is not ASCII, and the URL line must carry it as CP932 bytes rather than
// UTF-8.
TEST(PhaseWriter, ImageNamesAreWrittenInCp932) {
    TempDir dir;
    const QString image = dir.write(QStringLiteral("表紙.jpg"), "x");
    const Written w = write({page({}, image)});
    EXPECT_TRUE(w.bytes.contains("URL=images/phases/\x95\x5c\x8e\x86.jpg\r\n"));
}

// The player's side file as written beside the property file.
struct SideFile {
    QByteArray bytes;
    QString kinds;
    std::vector<int> pageStarts;
};

// The side file's path comes from the property path, with ".prop" giving ".phases.json". The
// property bytes are handed back through property so that callers can compare them with a write
// done without a side file.
SideFile writeSideFile(const std::vector<Page>& pages, const EffectList& effects, QByteArray& property) {
    TempDir dir;
    const QString path = dir.file("out.prop");
    const QString side = phaseKindFileFor(path);
    EXPECT_EQ(side, dir.file("out.phases.json"));
    EXPECT_TRUE(writePhaseFile(pages, effects, path, {}, side).ok);
    property = readAll(path);
    SideFile file{readAll(side), {}, {}};
    const QJsonObject json = QJsonDocument::fromJson(file.bytes).object();
    EXPECT_EQ(json.value("version").toInt(), 1);
    file.kinds = json.value("kinds").toString();
    for (const QJsonValue start : json.value("pageStarts").toArray())
        file.pageStarts.push_back(start.toInt());
    return file;
}

// One kind a written phase, in order: phases without points are not
// written and have none; each page's start is its first phase's number,
// that of the next phase written when the page has none.
TEST(PhaseWriter, SideFileGivesEachWrittenPhaseItsKind) {
    EffectList effects;
    effects.effects.push_back(effect({stop(300), move(100), effectPoint(10, 0)}));
    effects.effects.push_back(effect({stop(200), move(1000), effectPoint(100, 0)}));
    struct Case {
        const char* what;
        std::vector<Page> pages;
        QString kinds;
        std::vector<int> pageStarts;
    };
    // The kinds are one character per written phase: r for a region, g for a move step, e for an
    // effect phase. For the "pages without phases" case, the empty first page starts at phase 0,
    // the third page starts at phase 1 (B), and the last page starts at 2, one past the end.
    const std::vector<Case> cases = {
        {"no pages", {}, "", {}},
        {"the worked example", {page({stop(1000), move(100), region(A), region(B)})}, "rggr", {0}},
        {"a region reached from an effect",
         {page({move(100), region(A), effectRef(0), region(B)})},
         "reggr",
         {0}},
        {"an effect's stop, then its 19 steps",
         {page({region(A), effectRef(1)})},
         "r" + QString(20, u'e'),
         {0}},
        {"an effect with nothing to move, a region without points",
         {page({effectRef(0), region({}), move(100), region(B)})},
         "r",
         {0}},
        {"pages without phases",
         {page({}), page({region(A)}), page({stop(10)}), page({region(B)}), page({})},
         "rr",
         {0, 0, 1, 1, 2}},
        {"an effect continuing the previous page",
         {page({region(A)}), page({effectRef(0), move(100), region(B)})},
         "reggr",
         {0, 1}},
        {"an unknown effect",
         {page({region(A), effectRef(9), region(B)})},
         QString("r") + QString(20, u'g') + "r",
         {0}},
    };
    for (const Case& c : cases) {
        QByteArray property;
        const SideFile side = writeSideFile(c.pages, effects, property);
        EXPECT_EQ(side.kinds, c.kinds) << c.what;
        EXPECT_EQ(side.pageStarts, c.pageStarts) << c.what;
        const WrittenPhaseFile written = readPhaseFile(property);
        // One kind per phase, so the kinds' length equals the property file's phase count.
        EXPECT_EQ(side.kinds.size(), written.phaseCount) << c.what;
        // Asking for a side file changes nothing in the property file itself.
        EXPECT_EQ(property, write(c.pages, effects).bytes)
            << c.what << ": the property file is the same without it";
        EXPECT_FALSE(side.bytes.contains('\n')) << c.what;
    }
}

// The keys come in the order version, kinds, pageStarts, with no spaces and no line break.
TEST(PhaseWriter, SideFileIsOneLineOfCompactJson) {
    QByteArray property;
    const SideFile side =
        writeSideFile({page({move(100), region(A), region(B)}), page({region(A)})}, {}, property);
    EXPECT_EQ(side.bytes, R"({"version":1,"kinds":"rggrr","pageStarts":[0,4]})");
}

}  // namespace
