#include "ui/shell/shell_fixture.h"

#include "ui/shell/mdi_form1.h"

#include <QApplication>
#include <QTest>

#include <map>

namespace {

// Each window's outer position with its size, by name.
using Places = std::map<QString, QRect>;

std::string describe(const Places& places) {
    QString text;
    for (const auto& [name, g] : places)
        text += QStringLiteral("%1(%2,%3 %4x%5) ").arg(name).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
    return text.toStdString();
}

QRect placeOf(const QWidget* window) { return {window->pos(), window->size()}; }

// Notes where each of the program's windows stood, and at what size, when
// it first showed.
class FirstShows : public QObject {
public:
    explicit FirstShows(const QStringList& names) : names_(names) { qApp->installEventFilter(this); }
    ~FirstShows() override { qApp->removeEventFilter(this); }
    Places at;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && names_.contains(watched->objectName()))
            at.try_emplace(watched->objectName(), placeOf(static_cast<QWidget*>(watched)));
        return false;
    }

private:
    QStringList names_;
};

class WindowLayout : public ShellFixture {
protected:
    Places places() const {
        Places result;
        for (const QWidget* w : shell->openWindows().list()) result[w->objectName()] = placeOf(w);
        return result;
    }
    // Ends the editor as the user does: the frame's close, which writes the
    // layout, then the unload of every window.
    void closeEditor() {
        shell->frame()->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shell->frame()->isVisible(); }, 5000));
        shell.reset();
        state.reset();
    }
};

TEST_F(WindowLayout, IsReadFromWhereItIsWritten) {
    // A per-user copy from a run when the program folder was not writable;
    // the program folder is writable now, and its file is the one written.
    dir.write("user/Tavrel.lof", "\"FormBt\",3000,3000\r\n");
    programFile("Tavrel.lof", "\"FormBt\",1680,5475\r\n");
    start();
    EXPECT_EQ(panel()->pos(), QPoint(112, 365));

    panel()->move(150, 250);
    closeEditor();
    EXPECT_TRUE(readAll(layoutFile()).contains("\"FormBt\",2250,3750\r\n"));
    start();
    EXPECT_EQ(panel()->pos(), QPoint(150, 250));
    EXPECT_EQ(readAll(dir.file("user/Tavrel.lof")), "\"FormBt\",3000,3000\r\n");
}

TEST_F(WindowLayout, EveryWindowHasItsPlaceAndSizeBeforeItFirstShows) {
    // A window manager frames a window where it was asked only if it was
    // asked before the window showed; a move or a resize before it has
    // framed the window puts the inside there, a title bar off.
    const QStringList names = {"MDIForm1", "FormBt", "FormMain", "FormBtnUse", "FormDraggableList", "FormMoveList"};
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored positions" : "designed positions");
        if (stored)
            programFile("Tavrel.lof",
                        "\"FormBt\",1500,3000\r\n\"FormMain\",600,450\r\n\"FormBtnUse\",2250,7500\r\n"
                        "\"FormDraggableList\",7500,1500\r\n\"FormMoveList\",4500,6000\r\n");
        const FirstShows shows(names);
        start();
        const Places now = places();
        EXPECT_EQ(shows.at, now) << "shown at " << describe(shows.at) << "\nnow at " << describe(now);
        EXPECT_EQ(shows.at.size(), std::size_t(names.size()));
        if (stored) {
            EXPECT_EQ(panel()->pos(), QPoint(100, 200));
            EXPECT_EQ(shell->palette()->pos(), QPoint(150, 500));
            EXPECT_EQ(shell->effectList()->pos(), QPoint(300, 400));
        }
        closeEditor();
    }
}

TEST_F(WindowLayout, EveryWindowComesBackWhereItWasLeft) {
    start();
    Places left = places();
    for (int run = 1; run <= 4; ++run) {
        closeEditor();
        start();
        if (run == 3) {
            // The canvas window moved down came back at its place, sized
            // again to the frame; from here on it stays so.
            const QRect work = shell->workWindow()->geometry();
            EXPECT_EQ(work.topLeft(), QPoint(25, 15));
            EXPECT_EQ(work.bottom(), shell->frame()->workspace()->viewport()->rect().bottom());
            left["FormMain"] = work;
        }
        EXPECT_EQ(places(), left) << "start " << run << ": " << describe(places()) << "\nleft at " << describe(left);
        if (run == 2) {
            // Moved by the user between two starts.
            panel()->move(60, 90);
            shell->workWindow()->move(25, 15);
            shell->palette()->move(70, 520);
            shell->directionList()->move(430, 60);
            shell->effectList()->move(250, 300);
            left = places();
        }
    }
}

}  // namespace
