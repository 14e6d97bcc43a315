#include "ui/preview/preview_wiring.h"

#include "core/project/project_files.h"
#include "ui/canvas/work_canvas.h"
#include "ui/preview/preview_controller.h"
#include "ui/shell/form_bt.h"
#include "ui/shell/shell.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

namespace {

// The work canvas as the preview sees it. The canvas draws its regions in
// colours of their own, so the pen and fill the preview sets are only
// those of the mask; the work area's background is the viewport's.
class WorkCanvasPreview : public PreviewCanvas {
public:
    explicit WorkCanvasPreview(WorkCanvas& canvas) : canvas_(canvas) {}

    void showAtNaturalSize() override { canvas_.setZoom(1.0f); }
    CanvasColours colours() const override {
        return {pen_, fill_, canvas_.viewport().palette().color(QPalette::Window)};
    }
    void setColours(const CanvasColours& colours) override {
        pen_ = colours.pen;
        fill_ = colours.fill;
        QPalette palette = canvas_.viewport().palette();
        palette.setColor(QPalette::Window, colours.background);
        canvas_.viewport().setPalette(palette);
    }
    void clearPicture() override { canvas_.clearPersistent(); }
    void setWorkAreaEnabled(bool enabled) override {
        canvas_.horizontalBar().setEnabled(enabled);
        canvas_.verticalBar().setEnabled(enabled);
        canvas_.viewport().setEnabled(enabled);
    }
    QWidget* workArea() override { return &canvas_.viewport(); }
    QImage pageImage() const override { return canvas_.surface().pagePicture(); }
    void restorePicture() override {
        canvas_.surface().show();
        canvas_.surface().move(0, 0);
        canvas_.Form_Resize();
    }

private:
    WorkCanvas& canvas_;
    QColor pen_ = Qt::black;
    QColor fill_ = Qt::black;
};

// The control panel as the preview sees it.
class ControlPanelPreview : public PreviewShell {
public:
    explicit ControlPanelPreview(Shell& shell) : shell_(shell), panel_(*shell.controlPanel()) {}

    void setPreviewCaption(const QString& caption) override { panel_.setPreviewCaption(caption); }
    QList<QWidget*> windowMenuWindows() const override {
        const QStringList names = panel_.windowMenuNames();
        QList<QWidget*> windows;
        for (QWidget* window : shell_.openWindows().list())
            if (names.contains(window->objectName())) windows << window;
        return windows;
    }
    // The entries are disabled one by one, not only the menus: an entry's
    // shortcut works from every window even while its menu is disabled.
    // Each comes back as it was, so entries disabled for other reasons stay so.
    void setMenusEnabled(bool enabled) override {
        if (enabled) {
            for (QAction* action : disabledByPreview_) action->setEnabled(true);
            disabledByPreview_.clear();
            return;
        }
        for (QMenu* menu : panel_.commandMenus()) disable(menu->menuAction());
    }
    void setPanelsEnabled(bool enabled) override {
        for (QWidget* panel : panel_.commandPanels()) panel->setEnabled(enabled);
    }
    void redrawCanvas() override { panel_.redraw(); }

private:
    void disable(QAction* action) {
        if (action->isEnabled()) {
            action->setEnabled(false);
            disabledByPreview_ << action;
        }
        if (const QMenu* menu = action->menu())
            for (QAction* entry : menu->actions()) disable(entry);
    }

    Shell& shell_;
    FormBt& panel_;
    QList<QAction*> disabledByPreview_;
};

PreviewServices servicesFor(Shell& shell, PhaseFileWriter writePhases) {
    PreviewServices services;
    const ProjectPlaces& places = shell.session().places();
    services.workingFolder = [&places] { return places.editorFolder(); };
    services.writePhases = std::move(writePhases);
    Session& session = shell.session();
    services.running = [&session](bool running, StageSize stage) { session.setPreviewRunning(running, stage); };
    services.workingPageUnstored = [&session] { return session.workingPageUnstored(); };
    return services;
}

// Owns the two views and the controller; a child of the control panel.
class PreviewWiring : public QObject {
public:
    PreviewWiring(Shell& shell, WorkCanvas& canvas, PhaseFileWriter writePhases)
        : QObject(shell.controlPanel()),
          canvas_(canvas),
          panel_(shell),
          controller_(shell.session().work(), canvas_, panel_, shell.prompter(),
                      servicesFor(shell, std::move(writePhases))) {}

    PreviewController& controller() { return controller_; }

private:
    // The views are made before the controller that uses them and go after it.
    WorkCanvasPreview canvas_;
    ControlPanelPreview panel_;
    PreviewController controller_;
};

}  // namespace

PreviewController* attachPreview(Shell& shell, WorkCanvas& canvas, PhaseFileWriter writePhases) {
    auto* wiring = new PreviewWiring(shell, canvas, std::move(writePhases));
    PreviewController* controller = &wiring->controller();
    QObject::connect(shell.controlPanel(), &FormBt::previewRequested, controller, &PreviewController::press);
    return controller;
}
