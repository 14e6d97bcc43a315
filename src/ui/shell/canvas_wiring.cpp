#include "ui/shell/canvas_wiring.h"

#include "ui/canvas/work_canvas.h"
#include "ui/shell/form_bt.h"
#include "ui/shell/form_main.h"
#include "ui/shell/shell.h"

WorkCanvas* attachWorkCanvas(Shell& shell) {
    auto* canvas = new WorkCanvas(shell.session(), shell.prompter());
    shell.workWindow()->setCanvas(canvas);

    FormBt* panel = shell.controlPanel();
    QObject::connect(panel, &FormBt::loadPictureRequested, canvas, &WorkCanvas::LoadPictureWithCD);
    QObject::connect(panel, &FormBt::redrawRequested, canvas, [canvas] {
        canvas->RedrawWorkCanvas();
        canvas->Form_Resize();
    });
    QObject::connect(panel, &FormBt::zoomRequested, canvas,
                     [canvas](double factor) { canvas->setZoom(static_cast<float>(factor)); });
    QObject::connect(panel, &FormBt::encloseRequested, canvas, &WorkCanvas::EncloseWholeImage);
    return canvas;
}
