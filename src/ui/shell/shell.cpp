#include "ui/shell/shell.h"

#include "core/prompter.h"
#include "ui/directions/form_draggable_list.h"
#include "ui/directions/form_move_list.h"
#include "ui/shell/form_bt.h"
#include "ui/shell/form_btn_use.h"
#include "ui/shell/form_main.h"
#include "ui/shell/mdi_form1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>
#include <QTimer>

namespace {

// An unload that has not finished after this long ends the process.
constexpr qint64 unloadLimitMs = 10000;

// Designed positions, used where the layout file has none. From 1280 x 800
// up nothing covers anything: the control panel with the palette under it
// floats over the frame's left edge, the canvas window follows it inside the
// frame, and the two lists stand at the screen's right edge.
constexpr QPoint panelOffset(12, 72);  // from the screen's top left corner
constexpr int toolGap = 16;

// The palette stands under the control panel. Above 100 % a layout written
// at a smaller display scale keeps the palette's place on the screen while
// the panel grows over it: the palette then goes down to below the panel, as
// far as the screen allows. At 100 % a stored place is the author's and
// stays. `window` is not shown yet; `above` is.
void keepBelow(QWidget& window, const QWidget& above) {
    const QScreen* screen = above.screen();
    if (!screen || screen->devicePixelRatio() <= 1) return;
    const QRect over = above.frameGeometry();
    const QSize frame = window.size() + QSize(2 * kBorderRoom, kTitleBarRoom + kBorderRoom);
    if (!QRect(window.pos(), frame).intersects(over)) return;
    const int lowest = screen->availableGeometry().bottom() + 1 - frame.height();
    window.move(window.x(), std::min(over.bottom() + 1 + toolGap, lowest));
}

}  // namespace

Shell::Shell(AppState& state, Prompter& prompter)
    : state_(state), prompter_(prompter), session_(prompter, projectPlaces(state)) {
    connect(&session_, &Session::modifiedChanged, this, &Shell::showTitle);
    connect(&session_, &Session::workChanged, this, &Shell::showTitle);
    // A typed page number changes which stored page the working page is compared with.
    connect(&session_, &Session::currentPageChanged, this, &Shell::showTitle);
}

Shell::~Shell() {
    session_.disconnect(this);
    delete frame_;
}

void Shell::start() {
    // Every window is put in its place before it first shows: only then does
    // the window manager put the outer frame there. A window moved once it
    // shows, before its frame is known, lands a title bar lower, is stored
    // from its frame, and so creeps up by a title bar at every start.
    restoreLayouts();
    frame_ = new MDIForm1(*this);
    windows_.add(frame_);
    frameLoad();
    const QRect screen = frame_->screen()->availableGeometry();
    // Without a window manager a maximised window keeps its own size, so it
    // is given the whole screen as well.
    frame_->setGeometry(screen);
    placeWindow(frame_, screen.topLeft(), state_.layout);
    frame_->showMaximized();

    formMain_ = new FormMain(*this);
    windows_.add(formMain_);
    frame_->workspace()->addSubWindow(formMain_);
    const QPoint workPosition(panelOffset.x() + formBt_->width() + toolGap, 0);
    placeWindow(formMain_, workPosition, state_.layout);
    formBt_->MenuView_Add(QStringLiteral("Work"), formMain_->objectName());

    const QPoint panelPosition = screen.topLeft() + panelOffset;
    placeWindow(formBt_, panelPosition, state_.layout);
    formBt_->show();

    formBtnUse_ = new FormBtnUse(*this, frame_);
    windows_.add(formBtnUse_);
    placeWindow(formBtnUse_, panelPosition + QPoint(0, formBt_->height() + kTitleBarRoom + toolGap), state_.layout);
    formBtnUse_->Start(QStringLiteral("ポイントツール"), 0);
    keepBelow(*formBtnUse_, *formBt_);
    formBtnUse_->show();

    formDraggableList_ = new FormDraggableList(*this, frame_);
    windows_.add(formDraggableList_);
    const QPoint listPosition(screen.right() + 1 - panelOffset.x() - formDraggableList_->width(), panelPosition.y());
    placeWindow(formDraggableList_, listPosition, state_.layout);
    formDraggableList_->show();

    formMoveList_ = new FormMoveList(*this, frame_);
    windows_.add(formMoveList_);
    const QPoint moveListPosition = listPosition - QPoint(toolGap + formMoveList_->width(), 0);
    placeWindow(formMoveList_, moveListPosition, state_.layout);
    formMoveList_->show();

    // The canvas window fills the frame's area between the control panel's
    // column and the lists', at their designed places; on a screen too small
    // for that it keeps a size a page can still be worked on at, under the
    // lists. Shown only now, so that it first shows at the size it keeps.
    constexpr QSize SmallestWorkWindow(480, 360);
    const int freeWidth = moveListPosition.x() - screen.left() - toolGap - workPosition.x();
    const QSize filling =
        QSize(freeWidth, frame_->workspace()->viewport()->height()).expandedTo(SmallestWorkWindow);
    formMain_->fillArea(QRect(formMain_->pos(), filling));
    formMain_->show();
    formBt_->MenuView_Inf();
    session_.setCurrentPage(1);
    showTitle();
}

void Shell::showTitle() {
    if (!frame_) return;
    frame_->setWindowTitle(session_.documentName() + QStringLiteral("[*] - Tavrel"));
    frame_->setWindowModified(session_.isModified() || session_.workingPageUnstored());
}

void Shell::frameLoad() {
    // The background picture's folder is fixed; it does not follow ICON_DIR.
    frame_->workspace()->setPicture(QImage(state_.program.shippedFile(QStringLiteral("icons/back_base.bmp"))));
    // The control panel comes into being here, before the canvas window.
    formBt_ = new FormBt(*this, frame_);
    windows_.add(formBt_);
}

void Shell::restoreLayouts() {
    // Read back from where it is written, so the last close's positions are
    // the ones that come back.
    state_.layout.setFormatFile(state_.program.fileForWriting(QStringLiteral("Tavrel.lof")));
    // A missing or damaged file leaves the windows where they were designed;
    // each window takes its stored position as it is placed.
    (void)state_.layout.readFile();
}

void Shell::saveLayout() {
    windows_.updateLayout(state_.layout);
    // Nobody is told when the layout cannot be written: positions are a
    // convenience, and the close goes on.
    (void)state_.layout.writeFile();
}

void Shell::hidingWindowCloseRequest(QWidget* window, QCloseEvent* event) {
    saveLayout();
    bool cancel = false;
    formBt_->MenuView_Hide(window, cancel, unloading() ? 1 : 0);
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    windowUnloaded(window);
}

void Shell::frameCloseRequest(QCloseEvent* event) {
    if (phase_ == Phase::Unloaded) {
        event->accept();
        return;
    }
    // The frame closes last, once the unload has closed every other window.
    event->ignore();
    if (phase_ == Phase::Unloading || !confirmClose()) return;
    phase_ = Phase::Unloading;
    unloadClock_.start();
    // Positions are taken once before any window goes, so the windows that
    // unload without writing the layout (the control panel) keep theirs.
    saveLayout();
    // The frame cannot close from inside its own close request: the passes
    // run from the event loop.
    QTimer::singleShot(0, this, &Shell::unloadPass);
}

bool Shell::confirmClose() {
    if (session_.previewRunning()) {
        prompter_.message(QStringLiteral("プレビュー中です。"), Prompter::Buttons::Ok);
        return false;
    }
    // Only a work with something to lose is asked about, and the question
    // says what would be lost.
    QStringList losses;
    if (session_.isModified()) losses << QStringLiteral("保存されていない変更があります。");
    if (session_.workingPageUnstored())
        losses << QStringLiteral("作業ページ（%1 ページ）はまだ更新されていません。").arg(session_.work().currentPage);
    if (!losses.isEmpty()) {
        const QString question = QStringLiteral("終了します、保存しますか？\r\r") + losses.join(QStringLiteral("\r"));
        switch (prompter_.message(question, Prompter::Buttons::YesNoCancel, Prompter::Icon::Question)) {
        case Prompter::Answer::Yes:
            if (!session_.save(false)) return false;
            break;
        case Prompter::Answer::No:
            break;
        default:
            return false;
        }
    }
    writeExitBackupAndLayout();
    return true;
}

void Shell::unloadPass() {
    for (QWidget* window : windows_.list())
        if (window != frame_) window->close();
    if (windows_.list().size() <= 1) {
        phase_ = Phase::Unloaded;
        frame_->close();
        return;
    }
    if (unloadClock_.elapsed() > unloadLimitMs) {
        QCoreApplication::exit(0);
        return;
    }
    QTimer::singleShot(0, this, &Shell::unloadPass);
}

void Shell::windowUnloaded(QWidget* window) { windows_.remove(window); }
