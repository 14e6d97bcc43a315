#include "ui/directions/form_move_list.h"

#include "ui/shell/form_bt.h"
#include "ui/shell/shell.h"

FormMoveList::FormMoveList(Shell& shell, QWidget* frame)
    : ToolWindow(shell, frame, QStringLiteral("FormMoveList"), QStringLiteral("Effect List")) {
    resize(160, 420);
    shell.controlPanel()->MenuView_Add(QStringLiteral("特殊効果"), objectName());
}
