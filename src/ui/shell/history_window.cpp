/*
 * Shows the given undo stack's steps in a floating tool window, with a label for the state before
 * the first step.
 */
#include "ui/shell/history_window.h"

HistoryWindow::HistoryWindow(QUndoStack& stack, QWidget* frame) : QUndoView(&stack, frame) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("FormHistory"));
    setWindowTitle(QStringLiteral("履歴"));
    setEmptyLabel(QStringLiteral("（はじめの状態）"));
    resize(220, 300);
}
