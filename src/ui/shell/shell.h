#pragma once

#include "core/session/session.h"
#include "ui/shell/app_state.h"
#include "ui/shell/open_windows.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class FormBt;
class FormBtnUse;
class FormDraggableList;
class FormMain;
class FormMoveList;
class MDIForm1;
class Prompter;
class QCloseEvent;

// Starts the program's windows in their fixed order, keeps the list of open
// windows, and runs the close question and the unloading of every window at
// the end.
class Shell : public QObject {
    Q_OBJECT
public:
    Shell(AppState& state, Prompter& prompter);
    ~Shell() override;

    // Start-up after the settings were read: frame, work canvas window,
    // control panel, palette, direction list, effect list, the stored window
    // positions, the canvas width, the window menu ticks, page 1.
    void start();

    AppState& state() { return state_; }
    Session& session() { return session_; }
    Prompter& prompter() { return prompter_; }
    const OpenWindows& openWindows() const { return windows_; }

    MDIForm1* frame() const { return frame_; }
    FormMain* workWindow() const { return formMain_; }
    FormBt* controlPanel() const { return formBt_; }
    FormBtnUse* palette() const { return formBtnUse_; }
    FormDraggableList* directionList() const { return formDraggableList_; }
    FormMoveList* effectList() const { return formMoveList_; }

    // "保存" (overwrite false) and "上書き保存": the session's save, confirmed
    // in the status bar once the package is written.
    bool saveProject(bool overwrite);
    // Takes every window's position and writes the layout file.
    void saveLayout();
    // True once the frame's close was accepted and the windows unload.
    bool unloading() const { return phase_ != Phase::Running; }

    // The close request of a window that only hides when the user closes
    // it: the layout is written first, then the window hides (user) or
    // unloads (program end).
    void hidingWindowCloseRequest(QWidget* window, QCloseEvent* event);
    // The frame's close request.
    void frameCloseRequest(QCloseEvent* event);

    // A window that accepted its close while the program ends leaves the
    // list of open windows.
    void windowUnloaded(QWidget* window);

private:
    enum class Phase { Running, Unloading, Unloaded };

    void frameLoad();
    void restoreLayouts();
    bool confirmClose();
    void writeExitBackupAndLayout();
    // The frame's caption: the package's name, a mark while there is
    // something to lose, and the program's name.
    void showTitle();
    void unloadPass();

    AppState& state_;
    Prompter& prompter_;
    Session session_;
    OpenWindows windows_;
    Phase phase_ = Phase::Running;
    QElapsedTimer unloadClock_;

    MDIForm1* frame_ = nullptr;
    FormMain* formMain_ = nullptr;
    FormBt* formBt_ = nullptr;
    FormBtnUse* formBtnUse_ = nullptr;
    FormDraggableList* formDraggableList_ = nullptr;
    FormMoveList* formMoveList_ = nullptr;
};
