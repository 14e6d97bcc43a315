/*
 * A tool window holding the direction list: it opens 420 high and 200 wide, or as wide as its
 * title needs, adds itself to the control panel's view menu, and setList fills it edge to edge
 * with the list.
 */
#include "ui/directions/form_draggable_list.h"

#include <QVBoxLayout>
#include <algorithm>

#include "ui/directions/direction_list_widget.h"
#include "ui/shell/form_bt.h"
#include "ui/shell/shell.h"

FormDraggableList::FormDraggableList(Shell& shell, QWidget* frame)
    : ToolWindow(shell, frame, QStringLiteral("FormDraggableList"), QStringLiteral("Direction List")) {
    resize(std::max(200, titleWidth()), 420);
    shell.controlPanel()->MenuView_Add(QStringLiteral("演出リスト"), objectName());
}

void FormDraggableList::setList(DirectionListWidget* list) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
}
