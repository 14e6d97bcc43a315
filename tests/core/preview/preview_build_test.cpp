/*
 * These tests cover reading preview phases from "lp.phases.N" property files and building a
 * preview of one page. readPreviewPhases pulls each phase's time, camera point and mask polygon
 * through a PropertyReader, and it leaves the reader closed when it is done. buildPreview writes
 * the work's current page through a phase writer to "~C5812se.tmp" in a folder. It then reads the
 * phases back and gives each one a start time. The fixture holds a two-page work whose second page
 * is current, so the tests can check which page is played, where the camera sits on a given stage,
 * and what happens when nothing can be written.
 */
#include "core/preview/preview_build.h"

#include "support/temp_dir.h"
#include "support/worked_example.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Builds a closed five-point outline in which the first corner is repeated at the end;
// rectangle(0, 0, 200, 100) gives (0,0), (200,0), (200,100), (0,100), (0,0).
std::vector<Point> rectangle(int left, int top, int right, int bottom) {
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
}

TEST(ReadPreviewPhases, ReadsEveryPhaseInFileOrder) {
    TempDir dir;
    const QString path = dir.write("p.prop", kWorkedExamplePhases);
    PropertyReader reader;
    const std::vector<PreviewPhase> phases = readPreviewPhases(reader, path);
    ASSERT_EQ(phases.size(), 4u);
    // The worked example plays as a 1000 ms stop, two 50 ms steps and a final 1000 ms stop. Across
    // the steps both the mask's left edge (0, 50, 100) and the camera x (-300, -250, -200) move by
    // 50.
    const std::int32_t times[] = {1000, 50, 50, 1000};
    const Point cameras[] = {{-300, -225}, {-300, -225}, {-250, -225}, {-200, -225}};
    const int lefts[] = {0, 0, 50, 100};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(phases[i].time, times[i]) << i;
        EXPECT_EQ((Point{phases[i].cameraX, phases[i].cameraY}), cameras[i]) << i;
        EXPECT_EQ(phases[i].maskPoints, rectangle(lefts[i], 0, lefts[i] + 200, 100)) << i;
    }
    // Reading every phase ends with the reader closed, so the next read opens the file fresh
    // instead of carrying on from an old position.
    EXPECT_FALSE(reader.isOpen());
}

TEST(ReadPreviewPhases, MissingValuesReadAsZero) {
    TempDir dir;
    // Phase 0 has no time key and a camera "cord" of a single number, so its time reads as 0 and
    // its camera as (7, 0). Phase 1's time "abc" reads as 0, and phase 1 has no polygon, so its
    // mask is empty.
    const QString path = dir.write("p.prop",
                                   "lp.phases.0.image=0\r\nlp.phases.0.poly.cord=1,2,3,4,5,6\r\n"
                                   "lp.phases.0.cord=7\r\n"
                                   "lp.phases.1.image=0\r\nlp.phases.1.time=abc\r\n"
                                   "lp.phases.count=2\r\n");
    PropertyReader reader;
    const std::vector<PreviewPhase> phases = readPreviewPhases(reader, path);
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases[0].time, 0);
    EXPECT_EQ(phases[0].maskPoints, (std::vector<Point>{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ((Point{phases[0].cameraX, phases[0].cameraY}), (Point{7, 0}));
    EXPECT_TRUE(phases[1].maskPoints.empty());
    EXPECT_EQ(phases[1].time, 0);
}

TEST(ReadPreviewPhases, ACountBeyondThePhasesOfTheFileEndsAtTheLastOne) {
    TempDir dir;
    const QString path = dir.write("p.prop",
                                   "lp.phases.0.image=0\r\nlp.phases.0.poly.cord=1,2,3,4,5,6\r\n"
                                   "lp.phases.0.time=50\r\nlp.phases.0.cord=0,0\r\n"
                                   "lp.phases.count=2000000000\r\n");
    PropertyReader reader;
    const std::vector<PreviewPhase> phases = readPreviewPhases(reader, path);
    ASSERT_EQ(phases.size(), 1u);
    EXPECT_EQ(phases[0].time, 50);

    // A negative count and a file that does not exist both give no phases.
    EXPECT_TRUE(readPreviewPhases(reader, dir.write("n.prop", "lp.phases.count=-3\r\n")).empty());
    EXPECT_TRUE(readPreviewPhases(reader, dir.file("none.prop")).empty());
}

class BuildPreviewTest : public ::testing::Test {
protected:
    BuildPreviewTest() {
        Page far;
        // The first stored page is not the current one, so its far-off region at 5000 must not
        // appear anywhere in the preview.
        far.directions = {Direction::region(rectangle(5000, 5000, 5100, 5100))};
        far.directionCount = 1;
        // Stop 1000, move 100, rectangle A, and rectangle B 100 pixels to the right.
        Page example;
        example.directions = {Direction::timing(KindStopTime, 1000), Direction::timing(KindMoveTime, 100),
                              Direction::region(rectangle(0, 0, 200, 100)),
                              Direction::region(rectangle(100, 0, 300, 100))};
        example.directionCount = 4;
        work.pages = {far, example};
        work.pageCount = 2;
        // currentPage counts from 1, so 2 picks the example page; the values 0, 3 and -1 in a
        // later test match no stored page.
        work.currentPage = 2;
    }

    PreviewBuild build() {
        // The stage size is read through the lambda when the writer asks for it, so a test that
        // changes work.stageWidth before calling build() gets the new size. The {800, 600} size
        // shows up as the outer frame of the last mask.
        return buildPreview(work, dir.path(), previewPhaseWriter(effects, [this] { return StageSize{work.stageWidth, work.stageHeight}; }), reader, {800, 600});
    }

    TempDir dir;
    Work work;
    EffectList effects;
    PropertyReader reader;
};

TEST_F(BuildPreviewTest, PlaysTheCurrentStoredPageAloneAsTheViewerWould) {
    const PreviewBuild preview = build();
    EXPECT_TRUE(preview.error.isEmpty());
    ASSERT_EQ(preview.phases.size(), 4u);
    const std::int32_t times[] = {1000, 50, 50, 1000};
    // Each start is the sum of the times before it: 0, then 1000, then 1000 + 50 = 1050, then 1050
    // + 50 = 1100.
    const std::int64_t starts[] = {0, 1000, 1050, 1100};
    const Point cameras[] = {{-300, -225}, {-300, -225}, {-250, -225}, {-200, -225}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(preview.phases[i].time, times[i]) << i;
        EXPECT_EQ(preview.phases[i].start, starts[i]) << i;
        EXPECT_EQ((Point{preview.phases[i].cameraX, preview.phases[i].cameraY}), cameras[i]) << i;
    }
    // The last mask is the 800 by 600 frame joined to rectangle B (100..300 by 0..100) at (100,0).
    // It starts and ends at that point and passes through (0,0) to enter and leave the frame.
    const std::vector<Point> mask{{100, 0}, {0, 0},   {0, 0},   {800, 0},   {800, 600}, {0, 600},
                                  {0, 0},   {100, 0}, {300, 0}, {300, 100}, {100, 100}, {100, 0}};
    EXPECT_EQ(preview.phases[3].maskPoints, mask);
    // The file written for the preview starts with a count line for one image.
    EXPECT_TRUE(readAll(QDir(dir.path()).filePath("~C5812se.tmp")).startsWith("lp.images.count=1\r\n"));
    EXPECT_FALSE(reader.isOpen());
}

TEST_F(BuildPreviewTest, CentresTheCameraOnTheStageTheWorkHolds) {
    work.stageWidth = 640;
    work.stageHeight = 400;
    const PreviewBuild preview = build();
    ASSERT_FALSE(preview.phases.empty());
    // The camera is rectangle A's centre (100, 50) minus half the 640 by 400 stage (320, 200),
    // which gives (-220, -150).
    EXPECT_EQ((Point{preview.phases[0].cameraX, preview.phases[0].cameraY}), (Point{100 - 320, 50 - 200}));
}

TEST_F(BuildPreviewTest, WithoutAStoredCurrentPageNothingIsWritten) {
    // 0 and -1 are below the first page and 3 is past the second, so none of them names a stored
    // page: nothing is written, and there is no error.
    for (const int current : {0, 3, -1}) {
        work.currentPage = current;
        const PreviewBuild preview = build();
        EXPECT_TRUE(preview.phases.empty());
        EXPECT_TRUE(preview.error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("~C5812se.tmp"))) << current;
    }
}

TEST_F(BuildPreviewTest, AFileThatCannotBeWrittenGivesTheWritersReason) {
    // A folder already standing at the file's path makes the write fail, and the error that comes
    // back names the file.
    ASSERT_TRUE(QDir(dir.path()).mkpath("~C5812se.tmp/in the way"));
    const PreviewBuild preview = build();
    EXPECT_TRUE(preview.phases.empty());
    EXPECT_TRUE(preview.error.contains("~C5812se.tmp")) << preview.error.toStdString();
}

}  // namespace
