#include "ui/directions/form_move_list.h"

#include <QVBoxLayout>
#include <algorithm>

#include "ui/directions/effect_list_widget.h"
#include "ui/shell/form_bt.h"
#include "ui/shell/shell.h"

FormMoveList::FormMoveList(Shell& shell, QWidget* frame)
    : ToolWindow(shell, frame, QStringLiteral("FormMoveList"), QStringLiteral("Effect List")) {
    resize(std::max(167, titleWidth()), 228);
    shell.controlPanel()->MenuView_Add(QStringLiteral("特殊効果"), objectName());
}

void FormMoveList::setList(EffectListWidget* list) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    // Taller when needed, so every effect shows without scrolling; the
    // window keeps its place, as the layout file has only positions.
    resize(size().expandedTo(list->sizeShowingAll()));
}
