#include "ui/shell/canvas_wiring.h"

#include "ui/canvas/work_canvas.h"
#include "ui/shell/form_bt.h"
#include "ui/shell/form_main.h"
#include "ui/shell/shell.h"

WorkCanvas* attachWorkCanvas(Shell& shell) {
    AppState& state = shell.state();
    auto* canvas = new WorkCanvas(state.work, state.tools, shell.prompter());
    shell.workWindow()->setCanvas(canvas);

    FormBt* panel = shell.controlPanel();
    QObject::connect(canvas, &WorkCanvas::currentPageShown, panel, &FormBt::showPageNumber);
    QObject::connect(canvas, &WorkCanvas::directionsChanged, panel,
                     [&shell] { callHook(shell.hooks().rebuildDirectionList); });

    ShellHooks& hooks = shell.hooks();
    hooks.loadPicture = [canvas](bool isNew) { canvas->LoadPictureWithCD(isNew); };
    hooks.redrawWorkCanvas = [canvas] { canvas->RedrawWorkCanvas(); };
    hooks.resizeWorkCanvas = [canvas] { canvas->Form_Resize(); };
    // The panel redraws and lays out after the zoom itself, so the hook only
    // sets the factor and goes back to the top-left corner.
    hooks.setZoom = [canvas](double factor) {
        canvas->ZHi = static_cast<float>(factor);
        canvas->surface().move(0, 0);
    };
    hooks.showPageImage = [canvas] { canvas->showPageImage(); };
    hooks.clearWorkCanvas = [canvas] {
        canvas->clearPagePicture();
        canvas->clearPersistent();
    };
    hooks.encloseWholeImage = [canvas] { canvas->EncloseWholeImage(); };
    return canvas;
}
