#include "ui/directions/form_move_list.h"

#include <QVBoxLayout>

#include "ui/directions/effect_list_widget.h"
#include "ui/shell/form_bt.h"
#include "ui/shell/shell.h"

FormMoveList::FormMoveList(Shell& shell, QWidget* frame)
    : ToolWindow(shell, frame, QStringLiteral("FormMoveList"), QStringLiteral("Effect List")) {
    resize(167, 228);
    shell.controlPanel()->MenuView_Add(QStringLiteral("特殊効果"), objectName());
}

void FormMoveList::setList(EffectListWidget* list) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
}
