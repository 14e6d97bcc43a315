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

// Designed positions, before the stored layout is applied.
constexpr QPoint panelPosition(16, 72);
constexpr int toolGap = 24;
// The canvas window starts right of the control panel, which floats over
// the frame's left edge.
constexpr QPoint workWindowPosition(300, 0);

}  // namespace

Shell::Shell(AppState& state, Prompter& prompter, ShellHooks& hooks)
    : state_(state), prompter_(prompter), hooks_(hooks) {}

Shell::~Shell() { delete frame_; }

void Shell::start() {
    frame_ = new MDIForm1(*this);
    windows_.add(frame_);
    frameLoad();
    // Without a window manager a maximised window keeps its own size, so it
    // is given the whole screen as well.
    frame_->setGeometry(frame_->screen()->availableGeometry());
    frame_->showMaximized();

    formMain_ = new FormMain(*this);
    windows_.add(formMain_);
    frame_->workspace()->addSubWindow(formMain_);
    formMain_->move(workWindowPosition);
    formBt_->MenuView_Add(QStringLiteral("Work"), formMain_->objectName());
    formMain_->show();

    formBt_->move(panelPosition);
    formBt_->show();

    formBtnUse_ = new FormBtnUse(*this, frame_);
    windows_.add(formBtnUse_);
    formBtnUse_->Start(QStringLiteral("ポイントツール"), 0);
    formBtnUse_->move(panelPosition + QPoint(0, formBt_->frameGeometry().height() + toolGap));
    formBtnUse_->show();

    const QRect screen = frame_->screen()->availableGeometry();
    formDraggableList_ = new FormDraggableList(*this, frame_);
    windows_.add(formDraggableList_);
    formDraggableList_->move(screen.right() - formDraggableList_->width() - panelPosition.x(), panelPosition.y());
    formDraggableList_->show();

    formMoveList_ = new FormMoveList(*this, frame_);
    windows_.add(formMoveList_);
    formMoveList_->move(formDraggableList_->x() - formMoveList_->width() - toolGap, panelPosition.y());
    formMoveList_->show();

    restoreLayouts();
    formMain_->resize(9500 / twipsPerPixel, formMain_->height());
    formBt_->MenuView_Inf();
    state_.work.currentPage = 1;
}

void Shell::frameLoad() {
    // The background picture's folder is fixed; it does not follow ICON_DIR.
    frame_->workspace()->setPicture(QImage(state_.program.shippedFile(QStringLiteral("icons/back_base.bmp"))));
    // The control panel comes into being here, before the canvas window.
    formBt_ = new FormBt(*this, frame_);
    windows_.add(formBt_);
}

void Shell::restoreLayouts() {
    const QString name = QStringLiteral("Tavrel.lof");
    state_.layout.setFormatFile(state_.program.fileForReading(name));
    // A missing or damaged file leaves the windows where they were designed.
    (void)state_.layout.readFile();
    windows_.applyLayout(state_.layout);
    state_.layout.setFormatFile(state_.program.fileForWriting(name));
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
    if (formBt_->previewRunning()) {
        prompter_.message(QStringLiteral("プレビュー中です。"), Prompter::Buttons::Ok);
        return false;
    }
    if (state_.work.pageCount > 0) {
        switch (prompter_.message(QStringLiteral("終了します、保存しますか？"), Prompter::Buttons::YesNoCancel,
                                  Prompter::Icon::Question)) {
        case Prompter::Answer::Yes:
            if (!saveBeforeClosing()) return false;
            break;
        case Prompter::Answer::No:
            break;
        default:
            return false;
        }
        writeExitBackupAndLayout();
        return true;
    }
    return prompter_.message(QStringLiteral("終了します。"), Prompter::Buttons::OkCancel, Prompter::Icon::Question) ==
           Prompter::Answer::Ok;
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
