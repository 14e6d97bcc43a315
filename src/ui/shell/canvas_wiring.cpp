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
    hooks.setZoom = [canvas](double factor) { canvas->setZoom(static_cast<float>(factor)); };
    hooks.showPageImage = [canvas] { canvas->showPageImage(); };
    hooks.clearWorkCanvas = [canvas] {
        canvas->clearPagePicture();
        canvas->clearPersistent();
    };
    hooks.encloseWholeImage = [canvas] { canvas->EncloseWholeImage(); };
    return canvas;
}
