/*
 * Builds the editor at start-up. Effects and FTP settings are read first, then the shell starts
 * and the panel's export request is wired. After that the canvas, preview, posting and direction
 * lists are attached in that order, since the preview, direction host and region keys all take the
 * canvas. Recovery is made later and separately by startRecovery.
 */
#include "ui/shell/editor.h"

#include "core/directions/effect_folder.h"
#include "core/export/export_command.h"
#include "core/preview/preview_build.h"
#include "ui/canvas/region_keys.h"
#include "ui/canvas/work_canvas.h"
#include "ui/directions/form_draggable_list.h"
#include "ui/posting/posting_wiring.h"
#include "ui/preview/preview_wiring.h"
#include "ui/shell/canvas_wiring.h"
#include "ui/shell/form_bt.h"
#include "ui/shell/mdi_form1.h"
#include "ui/shell/status_line.h"

// Members initialise in declaration order, so the effects and FTP settings exist before the shell
// is built.
Editor::Editor(AppState& state, Prompter& prompter)
    : effects_(loadEffects(state.folders.effectFolder, {state.folders.iconFolder, state.folders.iconSpecialMovePath})
                   .effects),
      ftpSettings_(readFtpSettings(state.settings)),
      shell_(state, prompter) {
    Session& session = shell_.session();
    shell_.start();
    // A finished export reports its folder on the status line; any other outcome leaves the status
    // line as it was.
    QObject::connect(shell_.controlPanel(), &FormBt::exportRequested, shell_.controlPanel(),
                     [this, &state, &prompter] {
                         const ExportOutcome exported =
                             exportWork(shell_.session().work(), effects_, prompter, state.program);
                         if (exported.kind == ExportOutcome::Kind::Done)
                             shell_.frame()->statusLine()->confirmExported(exported.folder);
                     });
    canvas_ = attachWorkCanvas(shell_);
    attachPreview(shell_, *canvas_, previewPhaseWriter(effects_, [&session] { return session.stageSize(); }));
    attachPosting(shell_, ftpSettings_, effects_);
    directionHost_ = std::make_unique<CanvasDirectionHost>(*canvas_, session.work().workingPage);
    numberDialogPlacement_ = std::make_unique<ShellDialogPlacement>(shell_);
    // The placement is declared before the asker, so it is destroyed after it and the raw pointer
    // given here outlives the asker.
    numberAsker_ = std::make_unique<QtNumberAsker>(prompter, shell_.directionList(), numberDialogPlacement_.get());
    attachDirectionLists(shell_, effects_, *directionHost_, *numberAsker_);
    // The editing keys work in the direction list as on the canvas.
    shell_.directionList()->installEventFilter(new RegionKeys(session, canvas_->surface(), shell_.directionList()));
}

void Editor::startRecovery(std::vector<LeftRecovery> left) {
    recovery_ = std::make_unique<SessionRecovery>(shell_, std::move(left));
}
