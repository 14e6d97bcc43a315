/*
 * Checks CFormLayout, which keeps one entry per window name: a quoted name and its left and top
 * position on each CRLF line. readFile stops at the first bad line and refuses oversized files.
 * update merges the open windows with the stored entries, and layoutFormAll moves a window only
 * when its stored position lies well inside the given screen size. FakeWindow counts its moves, so
 * the tests can tell a window that was left alone.
 */
#include "core/formats/form_layout.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Records each move and can be marked hidden, to check that hidden windows still count as open.
struct FakeWindow : LayoutWindow {
    FakeWindow(QString n, int l, int t) : name(std::move(n)), x(l), y(t) {}
    QString layoutName() const override { return name; }
    int left() const override { return x; }
    int top() const override { return y; }
    bool visible() const override { return shown; }
    void move(int l, int t) override {
        x = l;
        y = t;
        ++moves;
    }
    QString name;
    int x, y;
    bool shown = true;
    int moves = 0;
};

using Entry = CFormLayout::Entry;

// Writes the bytes to a temporary file, reads them back, and reports readFile's result through ok
// when asked.
CFormLayout layoutFrom(const TempDir& dir, const QByteArray& bytes, bool* ok = nullptr) {
    CFormLayout layout;
    layout.setFormatFile(dir.write("Tavrel.lof", bytes));
    const bool read = layout.readFile();
    if (ok) *ok = read;
    return layout;
}

TEST(CFormLayout, ReadsWritesAndFindsNames) {
    TempDir dir;
    bool ok = false;
    // Negative positions are kept, and the fraction 2.5 is read as 2.
    CFormLayout layout = layoutFrom(dir, "\"FormBt\",1680,5475\r\n\"FormBtnUse\",-30,2.5\r\n", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(layout.entries(), (std::vector<Entry>{{"FormBt", 1680, 5475}, {"FormBtnUse", -30, 2}}));
    // exists gives the 1-based position of a name and 0 when it is absent; names are compared
    // case-sensitively.
    EXPECT_EQ(layout.exists("FormBtnUse"), 2);
    EXPECT_EQ(layout.exists("formbt"), 0);  // names compare with case
    ASSERT_TRUE(layout.writeFile());
    // Written back with whole numbers and CRLF line ends, in the same order.
    EXPECT_EQ(readAll(layout.path()), "\"FormBt\",1680,5475\r\n\"FormBtnUse\",-30,2\r\n");
}

TEST(CFormLayout, FractionsRoundHalfToEven) {
    TempDir dir;
    // Half to even also covers negatives: -0.5 becomes 0.
    const CFormLayout layout = layoutFrom(dir, "\"A\",1.5,2.5\r\n\"B\",3.5,-0.5\r\n");
    EXPECT_EQ(layout.entries(), (std::vector<Entry>{{"A", 2, 2}, {"B", 4, 0}}));
}

TEST(CFormLayout, ReadFailures) {
    TempDir dir;
    CFormLayout missing;
    missing.setFormatFile(dir.file("none.lof"));
    EXPECT_FALSE(missing.readFile());
    EXPECT_TRUE(missing.entries().empty());

    bool ok = true;
    // Reading stops at the first bad number: "A" is kept, "C" is never reached, and the result is
    // false.
    const CFormLayout bad = layoutFrom(dir, "\"A\",1,2\r\n\"B\",x,3\r\n\"C\",4,5\r\n", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(bad.entries(), (std::vector<Entry>{{"A", 1, 2}}));

    // A line one field short fails in the same way and keeps the lines before it.
    const CFormLayout shortLine = layoutFrom(dir, "\"A\",1,2\r\n\"B\",3\r\n", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(shortLine.entries().size(), 1u);
}

TEST(CFormLayout, OversizedFileIsNotRead) {
    TempDir dir;
    QByteArray bytes = "\"A\",1,2\r\n";
    while (bytes.size() <= kMaxLayoutFileBytes) bytes += "\"A\",1,2\r\n";
    bool ok = true;
    EXPECT_TRUE(layoutFrom(dir, bytes, &ok).entries().empty());
    EXPECT_FALSE(ok);

    // Cut back to whole lines within the limit, the file is read; every line names "A", so only
    // the first one is kept.
    bytes.truncate(kMaxLayoutFileBytes - kMaxLayoutFileBytes % 9);
    EXPECT_EQ(layoutFrom(dir, bytes, &ok).entries(), (std::vector<Entry>{{"A", 1, 2}}));
    EXPECT_TRUE(ok);
}

TEST(CFormLayout, DuplicateNameIsSkippedAndReadingGoesOn) {
    TempDir dir;
    bool ok = false;
    // A repeated name is skipped without failing the read, and its first position wins.
    const CFormLayout layout = layoutFrom(dir, "\"A\",1,2\r\n\"A\",9,9\r\n\"B\",3,4\r\n", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(layout.entries(), (std::vector<Entry>{{"A", 1, 2}, {"B", 3, 4}}));
}

TEST(CFormLayout, UpdatePutsOpenWindowsFirstAndKeepsClosedOnes) {
    TempDir dir;
    CFormLayout layout = layoutFrom(dir, "\"Foreign\",10,20\r\n\"FormBt\",1680,5475\r\n\"Old\",30,40\r\n");
    FakeWindow frame("MDIForm1", 0, 0), panel("FormBt", 3000, 4000), hidden("FormBtnUse", 500, 600);
    hidden.shown = false;  // a hidden window is still open
    FakeWindow twin("FormBt", 1, 1);  // a second window of a name already taken
    // Open windows come first in the order given, including the hidden one. The second "FormBt" is
    // dropped, and stored names no window uses follow in file order.
    layout.update({&frame, &panel, &hidden, &twin});
    EXPECT_EQ(layout.entries(), (std::vector<Entry>{{"MDIForm1", 0, 0},
                                                    {"FormBt", 3000, 4000},
                                                    {"FormBtnUse", 500, 600},
                                                    {"Foreign", 10, 20},
                                                    {"Old", 30, 40}}));
}

TEST(CFormLayout, LayoutFormAllKeepsOnScreenPositionsOnly) {
    TempDir dir;
    // Screen 12000 x 9000 twips (800 x 600 pixels).
    const CFormLayout layout = layoutFrom(dir,
                                          "\"Inside\",1680,5475\r\n"
                                          "\"TopZero\",100,0\r\n"
                                          "\"LeftZero\",0,100\r\n"
                                          "\"NearRight\",11900,100\r\n"
                                          "\"NearBottom\",100,8900\r\n"
                                          "\"JustInside\",11899,8899\r\n");
    FakeWindow inside("Inside", 7, 7), topZero("TopZero", 7, 7), leftZero("LeftZero", 7, 7),
        nearRight("NearRight", 7, 7), nearBottom("NearBottom", 7, 7), justInside("JustInside", 7, 7),
        unknown("Unknown", 7, 7);
    layout.layoutFormAll({&inside, &topZero, &leftZero, &nearRight, &nearBottom, &justInside, &unknown}, 12000,
                         9000);
    EXPECT_EQ(std::pair(inside.x, inside.y), std::pair(1680, 5475));
    EXPECT_EQ(std::pair(justInside.x, justInside.y), std::pair(11899, 8899));
    // Refused positions and names absent from the layout leave the window where it was, with no
    // move call at all.
    for (const FakeWindow* w : {&topZero, &leftZero, &nearRight, &nearBottom, &unknown})
        EXPECT_EQ(w->moves, 0) << w->name.toStdString();
}

TEST(CFormLayout, WriteFailsIntoMissingFolder) {
    TempDir dir;
    CFormLayout layout;
    layout.setFormatFile(dir.file("no/folder/Tavrel.lof"));
    // A folder that does not exist makes writeFile fail rather than create it.
    EXPECT_FALSE(layout.writeFile());
}

}  // namespace
