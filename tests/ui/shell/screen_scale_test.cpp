// The editor on screens scaled to 125 %, 150 % and 200 %: each run is a
// process of its own on an offscreen screen of 2560 x 1600 device pixels.
#include "ui/shell/shell_fixture.h"

#include "core/directions/direction_item_geometry.h"
#include "support/offscreen_child.h"
#include "core/directions/effect_folder.h"
#include "ui/directions/draggable_list.h"
#include "ui/directions/draggable_list_item.h"
#include "ui/directions/effect_list_widget.h"
#include "ui/shell/editor.h"
#include "ui/shell/mdi_form1.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <map>

namespace {

constexpr const char* kLayoutIn = "TAVREL_TEST_LAYOUT_IN";
constexpr const char* kLayoutOut = "TAVREL_TEST_LAYOUT_OUT";

using ScaledScreen = ShellFixture;

std::string describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

void expectWholeTexts(const FormBt& panel) {
    for (const QPushButton* b : panel.findChildren<QPushButton*>()) {
        if (b->isHidden()) continue;
        const int room = b->width() - 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), room) << b->text().toStdString();
    }
    for (const QLabel* l : panel.findChildren<QLabel*>())
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << l->text().toStdString();
    for (const QGroupBox* g : panel.findChildren<QGroupBox*>())
        EXPECT_LE(g->fontMetrics().horizontalAdvance(g->title()), g->width()) << g->title().toStdString();
    // A menu title that does not fit goes behind the bar's extension button.
    const QMenuBar* bar = panel.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    for (QAction* menu : bar->actions())
        EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(menu))) << menu->text().toStdString();
}

void expectWholeNames(const EffectListWidget& widget, const EffectList& effects) {
    DraggableList& list = const_cast<EffectListWidget&>(widget).list();
    ASSERT_EQ(list.getDraggableListItemCount(), effects.count());
    for (int i = 0; i < effects.count(); ++i) {
        const DraggableListItem& item = *list.getDraggableListItem(i);
        const QString& name = effects.effects[static_cast<std::size_t>(i)].name;
        const QFontMetricsF metrics(item.font());
        const QSizeF text(metrics.horizontalAdvance(name), metrics.height());
        const QPointF origin = direction_item::textOrigin(item.innerSize(), text);
        EXPECT_GE(origin.x(), direction_item::kIconSize) << name.toStdString() << " runs into its icon";
        EXPECT_LE(origin.x() + text.width(), item.innerSize().width()) << name.toStdString();
        EXPECT_GE(origin.y(), 0) << name.toStdString();
        // The item shows whole in the window the list opens in.
        const QRect shown(item.mapTo(&widget, QPoint(0, 0)), item.size());
        EXPECT_TRUE(widget.rect().contains(shown)) << name.toStdString();
    }
}

// Runs in a process of its own, started by the tests below; disabled in an
// ordinary run. Starts the whole editor (with the layout file it is given),
// checks it, and closes it, handing back the layout file it wrote.
TEST_F(ScaledScreen, DISABLED_EveryWindowOnScreenAndEveryTextWhole) {
    if (qEnvironmentVariableIsSet(kLayoutIn)) programFile("Tavrel.lof", readAll(qEnvironmentVariable(kLayoutIn)));
    state = std::make_unique<AppState>(startingState(ProgramFolder{dir.path(), dir.file("user")}));
    state->tempRoot = dir.file("tmp");
    QDir().mkpath(state->tempRoot);
    auto editor = std::make_unique<Editor>(*state, prompter);
    QCoreApplication::processEvents();
    Shell& shell = editor->shell();

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The maximised frame's borders are the platform's: its inside is checked.
    for (const QWidget* w : shell.openWindows().list()) {
        if (w->isWindow()) {
            EXPECT_TRUE(screen.contains(w->isMaximized() ? w->geometry() : w->frameGeometry()))
                << w->objectName().toStdString() << " at " << describe(w->frameGeometry()) << " on " << describe(screen);
        }
    }
    EXPECT_FALSE(shell.palette()->frameGeometry().intersects(shell.controlPanel()->frameGeometry()))
        << "the palette covers the control panel: " << describe(shell.palette()->frameGeometry());
    expectWholeTexts(*shell.controlPanel());
    const EffectList effects =
        loadEffects(state->folders.effectFolder, {state->folders.iconFolder, state->folders.iconSpecialMovePath})
            .effects;
    ASSERT_GT(effects.count(), 0);
    expectWholeNames(*shell.effectList()->findChild<EffectListWidget*>(), effects);

    shell.frame()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.frame()->isVisible(); }, 5000));
    editor.reset();
    if (qEnvironmentVariableIsSet(kLayoutOut)) {
        QFile::remove(qEnvironmentVariable(kLayoutOut));
        ASSERT_TRUE(QFile::copy(layoutFile(), qEnvironmentVariable(kLayoutOut)));
    }
}

struct Run {
    QString scale;
    QString layoutIn, layoutOut;
};

// Starts the child above at a scale and returns its output; the test fails
// when the child does.
void runScaled(const TempDir& dir, const Run& run) {
    SCOPED_TRACE(("at scale " + run.scale).toStdString());
    QProcessEnvironment env;
    env.insert("QT_SCALE_FACTOR", run.scale);
    if (!run.layoutIn.isEmpty()) env.insert(kLayoutIn, run.layoutIn);
    if (!run.layoutOut.isEmpty()) env.insert(kLayoutOut, run.layoutOut);
    runOnOffscreenScreen(dir, QSize(2560, 1600), QStringLiteral("ScaledScreen"), env);
}

// Each window's stored place, in device twips, by name.
std::map<QString, QPoint> storedPlaces(const QString& file) {
    CFormLayout layout;
    layout.setFormatFile(file);
    EXPECT_TRUE(layout.readFile()) << file.toStdString();
    std::map<QString, QPoint> places;
    for (const CFormLayout::Entry& e : layout.entries()) places[e.name] = {e.left, e.top};
    return places;
}

// Which of two windows lies left of the other, and which above, for every
// pair of windows apart from the frame that holds them all.
std::map<std::pair<QString, QString>, std::pair<bool, bool>> arrangement(const std::map<QString, QPoint>& places) {
    std::map<std::pair<QString, QString>, std::pair<bool, bool>> order;
    for (const auto& [a, pa] : places)
        for (const auto& [b, pb] : places)
            if (a < b && a != "MDIForm1" && b != "MDIForm1") order[{a, b}] = {pa.x() < pb.x(), pa.y() < pb.y()};
    return order;
}

TEST(ScreenScale, FreshStartFitsTheScreenAtEveryScale) {
    TempDir dir;
    for (const char* scale : {"1.25", "1.5", "2"}) runScaled(dir, {scale, {}, {}});
}

// Written at one scale, read at another: the windows come back on the
// screen, in the same arrangement, and where they were on the device unless
// they had to move to fit.
TEST(ScreenScale, LayoutWrittenAtOneScaleComesBackAtAnother) {
    const std::pair<const char*, const char*> pairs[] = {{"1", "2"}, {"2", "1"}, {"1.25", "1.5"}};
    for (const auto& [from, to] : pairs) {
        SCOPED_TRACE(std::string(from) + " -> " + to);
        TempDir dir;
        runScaled(dir, {from, {}, dir.file("first.lof")});
        runScaled(dir, {to, dir.file("first.lof"), dir.file("second.lof")});
        const auto first = storedPlaces(dir.file("first.lof"));
        const auto second = storedPlaces(dir.file("second.lof"));
        ASSERT_EQ(first.size(), second.size());
        EXPECT_EQ(arrangement(first), arrangement(second));
        // The control panel, at the screen's left, stays where it was on the device.
        const QPoint moved = second.at("FormBt") - first.at("FormBt");
        EXPECT_LE(moved.manhattanLength(), 2 * 15 * 2) << "control panel moved by " << moved.x() << "," << moved.y();
    }
}

}  // namespace
