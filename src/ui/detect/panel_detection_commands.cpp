/*
 * Connects the control panel's two detection requests and the proposal window's order choice to
 * the panel proposals and the all-pages run. A single-page detection runs under whileBusy, reports
 * a failure through the prompter and, on success, shows the proposal window, which is placed only
 * the first time, below the effect list. A chosen order is stored in the program state and the
 * proposals are renumbered. The all-pages run reads the same stored order when it starts.
 */
#include "ui/detect/panel_detection_commands.h"

#include <QDir>
#include <utility>

#include "core/detect/reading_order_setting.h"
#include "ui/canvas/work_canvas.h"
#include "ui/detect/all_pages_detection.h"
#include "ui/detect/panel_proposal_window.h"
#include "ui/directions/form_move_list.h"
#include "ui/shell/form_bt.h"
#include "ui/shell/mdi_form1.h"
#include "ui/shell/shell.h"

// The proposal window's QWidget parent is the frame, so Qt deletes it with the frame.
PanelDetectionCommands::PanelDetectionCommands(Shell& shell, WorkCanvas& canvas)
    : QObject(shell.frame()),
      shell_(shell),
      proposals_(*new PanelProposals(shell.session())),
      window_(new PanelProposalWindow(proposals_, shell.frame())),
      allPages_(new AllPagesDetection(shell.session(), shell.prompter(), shell.frame())) {
    setObjectName(QStringLiteral("PanelDetection"));
    // The stored order is shown before orderChosen is connected, and showOrder blocks the radio
    // button's signals, so this start-up step stores nothing.
    window_->showOrder(readingOrderSetting(shell.state().program));
    connect(window_, &PanelProposalWindow::orderChosen, this, &PanelDetectionCommands::chooseOrder);
    canvas.showProposals(proposals_);
    FormBt* panel = shell.controlPanel();
    connect(panel, &FormBt::detectPanelsRequested, this, &PanelDetectionCommands::detectWorkingPage);
    connect(panel, &FormBt::detectAllPagesRequested, this, &PanelDetectionCommands::detectAllPages);
    // A decision during a preview would change the page under it.
    connect(&shell.session(), &Session::previewRunningChanged, window_,
            [this](bool running) { window_->setEnabled(!running); });
}

void PanelDetectionCommands::detectWorkingPage() {
    const ReadingOrder order = readingOrderSetting(shell_.state().program);
    // report shows the message for a missing or unreadable picture and returns false, so the
    // window is then neither shown nor placed.
    if (!report(whileBusy(shell_.prompter(), [&] { return proposals_.proposeForWorkingPage(order); })))
        return;
    // std::exchange returns the old flag and sets it, so placement runs only on the first
    // successful detection; later shows keep wherever the author moved the window.
    if (!std::exchange(windowPlaced_, true)) {
        // First under the effect list, where it covers no part of the page.
        const QRect effects = shell_.effectList()->frameGeometry();
        // Left edge aligned with the effect list, 8 pixels below its frame.
        window_->move(effects.left(), effects.bottom() + 8);
    }
    window_->show();
    window_->raise();
}

void PanelDetectionCommands::detectAllPages() {
    // A working page without regions is filled by the run: proposals for it would only repeat its panels.
    const WorkingPage& page = shell_.session().work().workingPage;
    if (!holdsRegions(page.directions, page.directionCount)) proposals_.clear();
    allPages_->start(readingOrderSetting(shell_.state().program));
}

void PanelDetectionCommands::chooseOrder(ReadingOrder order) {
    // The order is stored before reordering, so the next detection reads it even when reordering
    // reports a failure.
    keepReadingOrder(shell_.state().program, order);
    (void)report(whileBusy(shell_.prompter(), [&] { return proposals_.reorder(order); }));
}

bool PanelDetectionCommands::report(const PanelProposals::Result& result) {
    using Kind = PanelProposals::Result::Kind;
    Prompter& prompter = shell_.prompter();
    switch (result.kind) {
        case Kind::Proposed:
            return true;
        case Kind::NoPicture:
            prompter.message(NoPictureMessage, Prompter::Buttons::Ok, Prompter::Icon::Information);
            return false;
        case Kind::Unreadable:
            // Appends a blank line, then "path（error）", with the path written in the platform's
            // separators.
            prompter.message(UnreadableMessage + QStringLiteral("\r\n\r\n%1（%2）")
                                                     .arg(QDir::toNativeSeparators(
                                                              shell_.session().work().workingPage.imagePath),
                                                          result.error),
                             Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
            return false;
    }
    // Reached only for a kind outside the three cases; it counts as nothing proposed.
    return false;
}
