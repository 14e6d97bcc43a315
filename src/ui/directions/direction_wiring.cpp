#include "ui/directions/direction_wiring.h"

#include "ui/directions/direction_list_widget.h"
#include "ui/directions/draggable_list.h"
#include "ui/directions/effect_list_widget.h"
#include "ui/directions/form_draggable_list.h"
#include "ui/directions/form_move_list.h"
#include "ui/shell/shell.h"

DirectionListWidget* attachDirectionLists(Shell& shell, const EffectList& effects, DirectionListHost& host,
                                          NumberAsker& asker) {
    const FolderSettings& folders = shell.state().folders;
    Session& session = shell.session();
    auto* list = new DirectionListWidget(
        session.editableWorkingPage(), effects,
        {folders.iconStopTimePath, folders.iconMoveTimePath, folders.iconTrashPath}, asker, host);
    list->setEditScope([&session](const std::function<bool()>& edit) { return session.editEntries(edit); });
    shell.directionList()->setList(list);
    shell.effectList()->setList(new EffectListWidget(effects));
    QObject::connect(&session, &Session::workingPageChanged, list, &DirectionListWidget::rebuildDirectionList);
    list->setSelectHandler([&session](int position) { session.selectEntry(position); });
    QObject::connect(&session, &Session::selectionChanged, list, &DirectionListWidget::showSelection);
    return list;
}

namespace {

// The open windows with the dialog among them, as the layout store sees them.
OpenWindows withDialog(const Shell& shell, QWidget& dialog) {
    OpenWindows windows = shell.openWindows();
    windows.add(&dialog);
    return windows;
}

}  // namespace

void ShellDialogPlacement::place(QWidget& dialog) {
    // The dialog is not yet where it belongs: its stored place is applied,
    // never overwritten by the place it opens at.
    shell_.openWindows().updateLayout(shell_.state().layout);
    withDialog(shell_, dialog).applyLayout(shell_.state().layout);
}

void ShellDialogPlacement::remember(QWidget& dialog) {
    withDialog(shell_, dialog).updateLayout(shell_.state().layout);
    // Positions are a convenience: a layout file that cannot be written stops nothing.
    (void)shell_.state().layout.writeFile();
}
