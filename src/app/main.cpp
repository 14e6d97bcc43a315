#include <QApplication>

#include "core/directions/effect_folder.h"
#include "core/export/export_command.h"
#include "core/ftp/ftp_settings.h"
#include "core/preview/preview_build.h"
#include "core/project/program_folder.h"
#include "core/session/recovery_claim.h"
#include "ui/canvas/work_canvas.h"
#include "ui/directions/canvas_direction_host.h"
#include "ui/directions/direction_wiring.h"
#include "ui/directions/form_draggable_list.h"
#include "ui/posting/posting_wiring.h"
#include "ui/preview/preview_wiring.h"
#include "ui/prompts/qt_prompter.h"
#include "ui/shell/app_state.h"
#include "ui/shell/canvas_wiring.h"
#include "ui/shell/mdi_form1.h"
#include "ui/shell/program_font.h"
#include "ui/shell/session_recovery.h"
#include "ui/shell/shell.h"
#include "ui/shell/form_bt.h"

// Start-up: the settings object and the folder settings, the viewer stage,
// then the windows in their fixed order; from then on the program is driven
// by window events until the frame has unloaded every window.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    useProgramFont(app);
    AppState state = startingState(ProgramFolder::current());
    // Sessions of editors that ended without closing keep their images until
    // the author has been asked about them.
    std::vector<LeftRecovery> left = findLeftRecoveries(recoveryFolder(state.program));
    makeEditorFolder(state, foldersNeeded(left));
    QtPrompter prompter;
    // The effects are read once and kept for the whole run.
    const EffectList effects =
        loadEffects(state.folders.effectFolder, {state.folders.iconFolder, state.folders.iconSpecialMovePath}).effects;
    FtpSettings ftpSettings = readFtpSettings(state.settings);
    Shell shell(state, prompter);
    Session& session = shell.session();
    shell.start();
    QObject::connect(shell.controlPanel(), &FormBt::exportRequested, shell.controlPanel(),
                     [&] { exportWork(session.work(), effects, prompter, state.program); });
    WorkCanvas* canvas = attachWorkCanvas(shell);
    attachPreview(shell, *canvas, previewPhaseWriter(effects, [&session] { return session.stageSize(); }));
    attachPosting(shell, ftpSettings, effects);
    CanvasDirectionHost directionHost(*canvas, session.work().workingPage);
    ShellDialogPlacement numberDialogPlacement(shell);
    QtNumberAsker numberAsker(prompter, shell.directionList(), &numberDialogPlacement);
    attachDirectionLists(shell, effects, directionHost, numberAsker);
    prompter.setParent(shell.frame());
    SessionRecovery recovery(shell, std::move(left));
    const int status = app.exec();
    recovery.cleanExit();
    return status;
}
