#pragma once

#include "core/directions/effect.h"
#include "core/ftp/ftp_settings.h"
#include "core/session/left_recoveries.h"
#include "ui/directions/canvas_direction_host.h"
#include "ui/directions/direction_wiring.h"
#include "ui/shell/session_recovery.h"
#include "ui/shell/shell.h"

#include <memory>
#include <vector>

class WorkCanvas;

// The whole editor as the program starts it: the windows in their fixed
// order, the canvas, the preview, the posting path, the direction lists, and
// the session's recovery.
class Editor {
public:
    Editor(AppState& state, Prompter& prompter);

    // Offers the sessions `left` behind by editors that ended without
    // closing, then keeps this session recoverable. Once the windows show.
    void startRecovery(std::vector<LeftRecovery> left);

    [[nodiscard]] Shell& shell() { return shell_; }
    [[nodiscard]] Session& session() { return shell_.session(); }
    [[nodiscard]] WorkCanvas& canvas() { return *canvas_; }
    [[nodiscard]] SessionRecovery& recovery() { return *recovery_; }

private:
    // Read once and kept for the whole run.
    EffectList effects_;
    FtpSettings ftpSettings_;
    Shell shell_;
    WorkCanvas* canvas_ = nullptr;
    std::unique_ptr<CanvasDirectionHost> directionHost_;
    std::unique_ptr<ShellDialogPlacement> numberDialogPlacement_;
    std::unique_ptr<QtNumberAsker> numberAsker_;
    std::unique_ptr<SessionRecovery> recovery_;
};
