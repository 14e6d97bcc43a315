#include <QApplication>

#include "core/session/recovery_claim.h"
#include "ui/prompts/qt_prompter.h"
#include "ui/shell/app_state.h"
#include "ui/shell/editor.h"
#include "ui/shell/mdi_form1.h"
#include "ui/shell/program_font.h"

// Start-up: the settings object and the folder settings, the sessions that
// earlier editors left behind, then the editor; from then on the program is
// driven by window events until the frame has unloaded every window.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    useProgramFont(app);
    AppState state = startingState(ProgramFolder::current());
    // Sessions of editors that ended without closing keep their images until
    // the author has been asked about them.
    std::vector<LeftRecovery> left = findLeftRecoveries(recoveryFolder(state.program));
    makeEditorFolder(state, foldersNeeded(left));
    QtPrompter prompter;
    Editor editor(state, prompter);
    prompter.setParent(editor.shell().frame());
    editor.startRecovery(std::move(left));
    const int status = app.exec();
    editor.recovery().cleanExit();
    return status;
}
