#include "ui/posting/posting_wiring.h"

#include "core/ftp/ftp_settings.h"
#include "ui/canvas/work_canvas.h"
#include "ui/posting/posting_flow.h"
#include "ui/shell/form_bt.h"
#include "ui/shell/shell.h"

PostingFlow* attachPosting(Shell& shell, FtpSettings& settings, const EffectList& effects,
                           WorkCanvas* canvas) {
    AppState& state = shell.state();
    FormBt* panel = shell.controlPanel();
    auto* flow = new PostingFlow(
        PostingContext{state.work, effects, state.program, shell.prompter(), state.tempRoot, {}}, settings,
        panel);
    if (canvas) canvas->regionInput().setBannerTarget(flow);
    if (settings.server.trimmed().isEmpty()) return flow;

    ShellHooks& hooks = shell.hooks();
    hooks.runUpload = [flow] { flow->upload(); };
    hooks.runSendExportedFolder = [flow] { (void)flow->sendExportedFolder(); };
    hooks.runExportAndUpload = [flow] { (void)flow->exportAndUpload(); };
    panel->enablePosting();
    return flow;
}
