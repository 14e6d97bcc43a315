/*
 * Turns key presses on the watched widgets into the session's editing commands on the drawing
 * surface. During ShortcutOverride it claims Delete and Backspace, so they arrive as key presses
 * instead of firing a menu shortcut. Each KeyPress then goes to handleKey, and any key it reports
 * handled is consumed.
 */
#include "ui/canvas/region_keys.h"

#include <QKeyEvent>

#include "core/session/session.h"

bool RegionKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The program's menu shortcuts must not take these keys from the canvas.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) event->accept();
        // Returning false lets the override event go on; accepting it is what makes Qt deliver the
        // key press to the widget.
        return false;
    }
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    return handleKey(key->key(), key->modifiers()) || QObject::eventFilter(watched, event);
}

bool RegionKeys::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    // Shift scales every nudge by ten, so Shift+Left moves the selection by (-10, 0).
    const int step = modifiers.testFlag(Qt::ShiftModifier) ? 10 : 1;
    switch (key) {
        case Qt::Key_Escape:
            // Escape is always consumed: it cancels the shape being drawn if there is one,
            // otherwise it clears the selection.
            if (!session_.cancelDrawing(surface_)) session_.clearSelection();
            return true;
        case Qt::Key_Backspace:
            return session_.removeLastVertex(surface_);
        case Qt::Key_Delete:
            return session_.deleteSelected();
        case Qt::Key_D:
            // Without Control, D is not consumed and duplicateSelected is never called, because
            // the && stops early.
            return modifiers.testFlag(Qt::ControlModifier) && session_.duplicateSelected();
        case Qt::Key_Left:
            return session_.nudgeSelected(-step, 0);
        case Qt::Key_Right:
            return session_.nudgeSelected(step, 0);
        case Qt::Key_Up:
            return session_.nudgeSelected(0, -step);
        case Qt::Key_Down:
            return session_.nudgeSelected(0, step);
        default:
            return false;
    }
}
