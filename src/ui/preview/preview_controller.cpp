/*
 * Runs a preview. press() either stops a running play or checks that a stored, unedited page
 * exists. begin() then darkens the canvas, disables the rest of the UI, builds the phases and
 * gives them to the driver on a new PreviewStage laid over the work area. The driver's finished()
 * is connected to restore(), which undoes all of this however the play ended. restore() is also
 * called directly when the build yields no phases.
 */
#include "ui/preview/preview_controller.h"

#include "ui/preview/preview_stage.h"

#include <QWidget>

PreviewController::PreviewController(const Work& work, PreviewCanvas& canvas, PreviewShell& shell,
                                     Prompter& prompter, PreviewServices services, QObject* parent)
    : QObject(parent),
      work_(work),
      canvas_(canvas),
      shell_(shell),
      prompter_(prompter),
      services_(std::move(services)),
      driver_(services_.clock) {
    connect(&driver_, &PhasePlayerDriver::finished, this, &PreviewController::restore);
}

void PreviewController::press() {
    // The second press stops the play; its end restores everything.
    if (running_) {
        // The driver emits finished() before stop() returns, so restore() has run when press()
        // returns.
        driver_.stop();
        return;
    }
    // With no page stored and nothing drawn there is nothing to play or to tell.
    if (work_.pageCount == 0 && !services_.workingPageUnstored()) return;
    // Checked before anything changes: the canvas keeps its zoom and picture.
    if (pageUnstored()) {
        prompter_.message(unstoredPageMessage, Prompter::Buttons::Ok, Prompter::Icon::Information);
        return;
    }
    begin();
}

bool PreviewController::pageUnstored() const {
    // A page counts as stored only when currentPage lies in 1..pageCount and within pages. For
    // example, currentPage 3 with pageCount 3 but two entries in pages counts as unstored.
    const bool stored = work_.currentPage >= 1 && work_.currentPage <= work_.pageCount &&
                        static_cast<std::size_t>(work_.currentPage) <= work_.pages.size();
    return !stored || services_.workingPageUnstored();
}

void PreviewController::begin() {
    running_ = true;
    canvas_.showAtNaturalSize();
    // Remembered after the zoom reset and before the black colours are set; restore() puts them
    // back.
    rememberedColours_ = canvas_.colours();
    const CanvasColours black;
    canvas_.setColours(black);
    setListedWindowsEnabled(false);
    shell_.setMenusEnabled(false);
    shell_.setPanelsEnabled(false);
    canvas_.clearPicture();
    shell_.setPreviewCaption(stopCaption);
    canvas_.setWorkAreaEnabled(false);
    // The camera centres each region in the work area.
    QWidget* workArea = canvas_.workArea();
    // The contents rect's size is passed, so the phases are written for the visible inside of the
    // work area.
    services_.running(true, {workArea->contentsRect().width(), workArea->contentsRect().height()});

    const QImage page = canvas_.pageImage();
    PreviewBuild preview = build(page.size());
    // restore() runs first so that the message appears over a usable UI. An empty error gives no
    // message at all.
    if (preview.phases.empty()) {
        restore();
        if (!preview.error.isEmpty())
            prompter_.message(QStringLiteral("プレビューできません。\r\r") + preview.error,
                              Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return;
    }
    // The stage is a child of the work area, and stage_ is a QPointer, so restore() sees null when
    // no stage was made or it is already gone.
    stage_ = new PreviewStage(workArea, page, black);
    stage_->show();
    driver_.play(std::move(preview.phases), *stage_);
}

PreviewBuild PreviewController::build(QSize picture) {
    const Outcome<QString> folder = services_.workingFolder();
    // With no working folder there are no phases, and begin() shows the error.
    if (!folder.ok()) return {{}, folder.error()};
    return buildPreview(work_, folder.value(), services_.writePhases, reader_, picture);
}

void PreviewController::restore() {
    canvas_.setWorkAreaEnabled(true);
    shell_.setPreviewCaption(previewCaption);
    shell_.redrawCanvas();
    canvas_.setColours(rememberedColours_);
    if (stage_) {
        stage_->hide();
        // The deletion waits for the event loop, so the stage is not destroyed inside the driver's
        // call chain that emitted finished().
        stage_->deleteLater();
    }
    canvas_.restorePicture();
    services_.running(false, {});
    running_ = false;
    setListedWindowsEnabled(true);
    shell_.setPanelsEnabled(true);
    shell_.setMenusEnabled(true);
    emit finished();
}

void PreviewController::setListedWindowsEnabled(bool enabled) {
    // Only visible windows are toggled; hidden ones keep their state.
    for (QWidget* window : shell_.windowMenuWindows())
        if (window->isVisible()) window->setEnabled(enabled);
}
