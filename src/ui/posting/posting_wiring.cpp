/*
 * Creates the posting flow under the control panel, sends the panel's requests to it and its
 * running state back to the panel, and registers it as the banner target.
 */
#include "ui/posting/posting_wiring.h"

#include "core/ftp/ftp_settings.h"
#include "ui/posting/posting_flow.h"
#include "ui/shell/form_bt.h"
#include "ui/shell/shell.h"

PostingFlow* attachPosting(Shell& shell, FtpSettings& settings, const EffectList& effects) {
    AppState& state = shell.state();
    FormBt* panel = shell.controlPanel();
    // Upload copies go in the editor's own folder; should it be refused,
    // in the temporary folder as before.
    const auto editorFolder = shell.session().places().editorFolder();
    const QString uploadRoot = editorFolder.ok() ? editorFolder.value() : state.tempRoot;
    auto* flow = new PostingFlow(
        PostingContext{shell.session().work(), effects, state.program, shell.prompter(), uploadRoot, {},
                       [&shell](const PostingInfo& info) { shell.session().setPostingInfo(info); }},
        settings, panel);
    shell.session().regionInput().setBannerTarget(flow);

    QObject::connect(panel, &FormBt::uploadRequested, flow, &PostingFlow::upload);
    QObject::connect(panel, &FormBt::sendExportedFolderRequested, flow, [flow] { (void)flow->sendExportedFolder(); });
    QObject::connect(panel, &FormBt::exportAndUploadRequested, flow, [flow] { (void)flow->exportAndUpload(); });
    QObject::connect(flow, &PostingFlow::uploadsRunning, panel, &FormBt::setUploadsRunning);
    // Posting is enabled only when the edit was accepted and the settings still name a server.
    QObject::connect(panel, &FormBt::publishSettingsRequested, flow, [flow, panel] {
        if (flow->editPublishSettings() && flow->hasServer()) panel->enablePosting();
    });
    if (flow->hasServer()) panel->enablePosting();
    return flow;
}
