#pragma once

#include "ui/shell/app_state.h"
#include "ui/shell/open_windows.h"
#include "ui/shell/shell_hooks.h"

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
    Shell(AppState& state, Prompter& prompter, ShellHooks& hooks);
    ~Shell() override;

    // Start-up after the settings were read: frame, work canvas window,
    // control panel, palette, direction list, effect list, the stored window
    // positions, the canvas width, the window menu ticks, page 1.
    void start();

    AppState& state() { return state_; }
    Work& work() { return state_.work; }
    Prompter& prompter() { return prompter_; }
    ShellHooks& hooks() { return hooks_; }
    const OpenWindows& openWindows() const { return windows_; }

    MDIForm1* frame() const { return frame_; }
    FormMain* workWindow() const { return formMain_; }
    FormBt* controlPanel() const { return formBt_; }
    FormBtnUse* palette() const { return formBtnUse_; }
    FormDraggableList* directionList() const { return formDraggableList_; }
    FormMoveList* effectList() const { return formMoveList_; }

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

    // The project commands of the control panel.
    bool openProject(const QString& path);
    bool saveProject(bool overwrite);

    // A window that accepted its close while the program ends leaves the
    // list of open windows.
    void windowUnloaded(QWidget* window);

private:
    enum class Phase { Running, Unloading, Unloaded };

    void frameLoad();
    void restoreLayouts();
    bool confirmClose();
    bool saveBeforeClosing();
    void writeExitBackupAndLayout();
    void unloadPass();

    AppState& state_;
    Prompter& prompter_;
    ShellHooks& hooks_;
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
