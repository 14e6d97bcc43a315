// Panel proposals for the working page: proposed from its real picture,
// accepted through the session's undo history, rejected outside it, drawn
// dashed with their numbers.
#include "core/detect/panel_proposals.h"

#include <gtest/gtest.h>

#include <QFile>

#include "core/detect/proposal_drawing.h"
#include "core/detect/reading_order_setting.h"
#include "core/project/program_folder.h"
#include "core/session/session.h"
#include "support/jpeg_files.h"
#include "support/panel_grid_page.h"
#include "support/recording_surface.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace {

using Outlines = PanelOutlines;

// The top-left corner of an outline's bounds.
Point corner(const std::vector<Point>& outline) {
    Point c = outline.front();
    // Minimum x and minimum y are taken separately, so the corner need not be a point of the
    // outline.
    for (const Point& p : outline) c = {std::min(c.x, p.x), std::min(c.y, p.y)};
    return c;
}

// A session whose working page shows a real 2 x 2 grid page with the two
// starting times, and the proposals that follow it.
class PanelProposalsTest : public ::testing::Test {
protected:
    PanelProposalsTest() {
        session.loadPageImage(grid, true);
        // Clearing the history after loading makes every test's undo counts start at zero.
        session.undoStack().clear();
    }
    // The outlines the detector gives for the grid page.
    Outlines detected(ReadingOrder order) const { return detectPanels(QImage(grid), order); }
    std::vector<Direction> entries() const {
        const WorkingPage& page = session.work().workingPage;
        // Only the first directionCount entries are in use.
        return {page.directions.begin(), page.directions.begin() + page.directionCount};
    }
    Outlines regionOutlines() const {
        Outlines outlines;
        for (const Direction& d : entries())
            if (d.isRegion()) outlines.push_back(*d.points);
        return outlines;
    }
    std::vector<int> pending() const {
        std::vector<int> indices;
        // Indices of proposals not yet accepted or rejected, in ascending order.
        for (int i = 0; i < int(proposals.all().size()); ++i)
            if (proposals.isPending(i)) indices.push_back(i);
        return indices;
    }

    TempDir dir;
    ScriptedPrompter prompter;
    Session session{prompter, ProjectPlaces{{dir.path(), dir.path()}, dir.path()}};
    PanelProposals& proposals = *new PanelProposals(session);
    // Members are initialised in declaration order, so dir exists before session and grid use it,
    // and the grid file is written before the constructor body loads it.
    QString grid = writePanelGridPage(dir.file("grid.jpg"));
};

TEST_F(PanelProposalsTest, AcceptingAllAddsThePanelsInReadingOrderAsOneStepThatUndoGivesBack) {
    const std::vector<Direction> before = entries();
    ASSERT_EQ(proposals.proposeForWorkingPage(ReadingOrder::RightToLeft).kind,
              PanelProposals::Result::Kind::Proposed);
    const Outlines found = detected(ReadingOrder::RightToLeft);
    ASSERT_EQ(found.size(), 4u);
    // Right to left, the first proposal's corner lies right of the second's, on the same row.
    EXPECT_GT(corner(found[0]).x, corner(found[1]).x) << "right to left: the top right panel first";
    EXPECT_EQ(corner(found[0]).y, corner(found[1]).y);
    EXPECT_EQ(proposals.pendingCount(), 4);
    EXPECT_EQ(proposals.current(), 0);
    EXPECT_EQ(session.undoStack().count(), 0) << "proposing changes no part of the work";

    EXPECT_EQ(proposals.acceptAll(), 4);
    EXPECT_EQ(regionOutlines(), found);
    // Four regions plus the page's two starting times.
    EXPECT_EQ(entries().size(), 6u) << "the page's own times go on applying";
    EXPECT_EQ(proposals.pendingCount(), 0);
    EXPECT_EQ(proposals.current(), -1);
    ASSERT_EQ(session.undoStack().count(), 1);
    EXPECT_EQ(session.undoStack().undoText(), "コマの追加");
    EXPECT_EQ(proposals.acceptAll(), 0);
    // An acceptAll with nothing pending adds no undo step.
    EXPECT_EQ(session.undoStack().count(), 1) << "nothing left, no step";

    session.undoStack().undo();
    // Undo restores the entries exactly as they were before accepting.
    EXPECT_EQ(entries(), before);
    session.undoStack().redo();
    EXPECT_EQ(regionOutlines(), found);
}

TEST_F(PanelProposalsTest, AcceptingOneSelectsItAndRejectingOneLeavesTheWorkAlone) {
    ASSERT_EQ(proposals.proposeForWorkingPage(ReadingOrder::LeftToRight).kind,
              PanelProposals::Result::Kind::Proposed);
    const Outlines found = detected(ReadingOrder::LeftToRight);
    proposals.setCurrent(2);
    EXPECT_TRUE(proposals.accept(2));
    EXPECT_EQ(regionOutlines(), Outlines{found[2]});
    // Index 2 is the new region after the two time entries.
    EXPECT_EQ(session.selectedEntry(), 2) << "the new region, to be corrected in place";
    EXPECT_EQ(proposals.current(), 3) << "the next one in reading order";
    EXPECT_FALSE(proposals.accept(2)) << "accepted once";

    EXPECT_TRUE(proposals.reject(3));
    // With 2 accepted and 3 rejected, only 0 and 1 remain, so current moves back to 1.
    EXPECT_EQ(proposals.current(), 1) << "none after it: the one before";
    EXPECT_FALSE(proposals.reject(3));
    // An index outside 0 to 3 is refused.
    EXPECT_FALSE(proposals.reject(7));
    EXPECT_EQ(pending(), (std::vector<int>{0, 1}));
    EXPECT_EQ(session.undoStack().count(), 1) << "a rejection is no step of the work";

    EXPECT_EQ(proposals.acceptAll(), 2);
    // Regions follow the order of acceptance, not reading order: 2 first, then 0 and 1.
    EXPECT_EQ(regionOutlines(), (Outlines{found[2], found[0], found[1]}))
        << "each at the end as it is accepted";
    // acceptAll adds one more step, two in all.
    EXPECT_EQ(session.undoStack().count(), 2);
}

TEST_F(PanelProposalsTest, AnotherOrderRenumbersAndKeepsWhatWasDecided) {
    ASSERT_EQ(proposals.proposeForWorkingPage(ReadingOrder::RightToLeft).kind,
              PanelProposals::Result::Kind::Proposed);
    const Outlines rightToLeft = detected(ReadingOrder::RightToLeft);
    ASSERT_TRUE(proposals.reject(0));  // the top right panel
    ASSERT_EQ(proposals.reorder(ReadingOrder::LeftToRight).kind, PanelProposals::Result::Kind::Proposed);
    EXPECT_EQ(proposals.order(), ReadingOrder::LeftToRight);
    ASSERT_EQ(proposals.all().size(), 4u);
    // The rejected top-right panel is index 1 in left-to-right order, and stays rejected.
    EXPECT_EQ(proposals.all()[1].outline, rightToLeft[0]);
    EXPECT_EQ(pending(), (std::vector<int>{0, 2, 3}));

    ASSERT_EQ(proposals.proposeForWorkingPage(ReadingOrder::LeftToRight).kind,
              PanelProposals::Result::Kind::Proposed);
    // Detecting again discards the rejection made before reordering.
    EXPECT_EQ(proposals.pendingCount(), 4) << "detecting again starts afresh";
}

TEST_F(PanelProposalsTest, ProposalsGoWithThePicture) {
    ASSERT_EQ(proposals.proposeForWorkingPage(ReadingOrder::RightToLeft).kind,
              PanelProposals::Result::Kind::Proposed);
    session.loadPageImage(writeJpeg(dir.file("plain.jpg"), 100, 80), false);
    EXPECT_FALSE(proposals.active());
    EXPECT_TRUE(proposals.all().empty());
    // reorder with nothing shown still reports Proposed, but no proposals become active.
    EXPECT_EQ(proposals.reorder(ReadingOrder::LeftToRight).kind, PanelProposals::Result::Kind::Proposed);
    EXPECT_FALSE(proposals.active()) << "nothing shown, nothing to renumber";

    session.newPage();
    // A new page has no picture, so there is nothing to detect.
    EXPECT_EQ(proposals.proposeForWorkingPage(ReadingOrder::RightToLeft).kind,
              PanelProposals::Result::Kind::NoPicture);
    // The grid JPEG cut to its first 600 bytes cannot be decoded.
    const QString broken = dir.write("broken.jpg", readAll(grid).left(600));
    session.loadPageImage(broken, false);
    const PanelProposals::Result unreadable = proposals.proposeForWorkingPage(ReadingOrder::RightToLeft);
    EXPECT_EQ(unreadable.kind, PanelProposals::Result::Kind::Unreadable);
    EXPECT_FALSE(unreadable.error.isEmpty());
    EXPECT_FALSE(proposals.active());
}

TEST_F(PanelProposalsTest, PendingProposalsAreDrawnDashedWithTheirLabels) {
    ASSERT_EQ(proposals.proposeForWorkingPage(ReadingOrder::RightToLeft).kind,
              PanelProposals::Result::Kind::Proposed);
    const Outlines found = detected(ReadingOrder::RightToLeft);
    ASSERT_TRUE(proposals.reject(1));
    proposals.setCurrent(2);
    RecordingSurface surface;
    surface.zHi = 0.5f;
    DrawPanelProposals(surface, proposals);
    const QStringList log = surface.take();
    // Proposal 1 is rejected and not drawn; each of the three pending ones gives a polyline
    // followed by a label, six records in all.
    ASSERT_EQ(log.size(), 6);
    const auto halved = [&](int i, int corner) {
        return RecordingSurface::point({surface.ZtoP(found[std::size_t(i)][std::size_t(corner)].x),
                                        surface.ZtoP(found[std::size_t(i)][std::size_t(corner)].y)});
    };
    EXPECT_TRUE(log[0].startsWith("1/2/16711935/1/0 dashed polyline " + halved(0, 0)))
        << log[0].toStdString();
    // Same record as the others, except that the second field is 4 rather than 2 for the current
    // proposal.
    EXPECT_TRUE(log[2].startsWith("1/4/16711935/1/0 dashed polyline " + halved(2, 0)))
        << "the current one wider";
    const Point label = corner(found[2]);
    EXPECT_EQ(log[3],
              "label " + RecordingSurface::point({surface.ZtoP(label.x), surface.ZtoP(label.y)}) + " 候補3");
    EXPECT_TRUE(log[4].startsWith("1/2/16711935/1/0 dashed polyline " + halved(3, 0)));
    EXPECT_TRUE(log[5].endsWith(" 候補4"));
}

TEST(ReadingOrderSetting, RightToLeftUntilTheAuthorChoosesAndKeptForTheNextStart) {
    TempDir dir;
    const ProgramFolder program{dir.path(), dir.file("user")};
    // Right to left when nothing has been kept yet.
    EXPECT_EQ(readingOrderSetting(program), ReadingOrder::RightToLeft);
    keepReadingOrder(program, ReadingOrder::LeftToRight);
    // A fresh ProgramFolder on the same paths reads the kept choice back.
    EXPECT_EQ(readingOrderSetting(ProgramFolder{dir.path(), dir.file("user")}), ReadingOrder::LeftToRight);
    keepReadingOrder(program, ReadingOrder::RightToLeft);
    EXPECT_EQ(readingOrderSetting(program), ReadingOrder::RightToLeft);
}

}  // namespace
