/*
 * Creates the work canvas, places it in the work window and connects the control panel's picture,
 * redraw, zoom, fit and enclose requests to it. The region-number entry is restored from the
 * setting kept in the program folder and written back on each toggle. Then the status line and the
 * panel detection commands are attached to the finished canvas.
 */
#include "ui/shell/canvas_wiring.h"

#include <QAction>

#include "core/project/view_settings.h"
#include "ui/canvas/work_canvas.h"
#include "ui/detect/panel_detection_commands.h"
#include "ui/shell/form_bt.h"
#include "ui/shell/form_main.h"
#include "ui/shell/mdi_form1.h"
#include "ui/shell/shell.h"
#include "ui/shell/status_line.h"

WorkCanvas* attachWorkCanvas(Shell& shell) {
    auto* canvas = new WorkCanvas(shell.session(), shell.prompter());
    shell.workWindow()->setCanvas(canvas);

    FormBt* panel = shell.controlPanel();
    QObject::connect(panel, &FormBt::loadPictureRequested, canvas, &WorkCanvas::LoadPictureWithCD);
    // A redraw from the panel repaints the canvas and then reruns its resize handling.
    QObject::connect(panel, &FormBt::redrawRequested, canvas, [canvas] {
        canvas->RedrawWorkCanvas();
        canvas->Form_Resize();
    });
    QObject::connect(panel, &FormBt::zoomRequested, canvas,
                     [canvas](double factor) { canvas->setZoom(static_cast<float>(factor)); });
    QObject::connect(panel, &FormBt::fitRequested, canvas, &WorkCanvas::fitToWindow);
    QObject::connect(panel, &FormBt::encloseRequested, canvas, &WorkCanvas::EncloseWholeImage);

    // The region numbers come back as the author last left them.
    const ProgramFolder& program = shell.state().program;
    QAction* numbers = panel->regionNumbersEntry();
    // The saved choice replaces the entry's default tick before the canvas reads it, so menu and
    // canvas start in agreement.
    numbers->setChecked(regionNumbersShown(program));
    canvas->setShowRegionNumbers(numbers->isChecked());
    QObject::connect(numbers, &QAction::toggled, canvas, [canvas, &program](bool shown) {
        canvas->setShowRegionNumbers(shown);
        keepRegionNumbersShown(program, shown);
    });
    shell.frame()->statusLine()->followCanvas(*canvas);
    new PanelDetectionCommands(shell, *canvas);
    return canvas;
}
