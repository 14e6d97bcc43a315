#include "ui/directions/form_draggable_list.h"

#include "ui/shell/form_bt.h"
#include "ui/shell/shell.h"

FormDraggableList::FormDraggableList(Shell& shell, QWidget* frame)
    : ToolWindow(shell, frame, QStringLiteral("FormDraggableList"), QStringLiteral("Direction List")) {
    resize(200, 420);
    shell.controlPanel()->MenuView_Add(QStringLiteral("演出リスト"), objectName());
}
