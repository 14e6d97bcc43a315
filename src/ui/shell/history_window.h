#pragma once

#include <QUndoView>

class QUndoStack;

// The undo history "履歴": every step of the session in order, the current
// one highlighted; clicking a step goes back or forward to it.
class HistoryWindow : public QUndoView {
    Q_OBJECT
public:
    HistoryWindow(QUndoStack& stack, QWidget* frame);
};
