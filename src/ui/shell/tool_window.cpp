#include "ui/shell/tool_window.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include "ui/shell/shell.h"

ToolWindow::ToolWindow(Shell& shell, QWidget* frame, const QString& name, const QString& caption,
                       Qt::WindowFlags extraFlags)
    : QWidget(frame, Qt::Tool | extraFlags), shell_(shell) {
    setObjectName(name);
    setWindowTitle(caption);
}

int ToolWindow::titleWidth() const {
    // Window managers centre the caption or start it after an icon, with a
    // close button beside it: room for a button on either side keeps it whole.
    constexpr int ButtonRoom = 2 * 40;
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    return metrics.horizontalAdvance(windowTitle()) + ButtonRoom;
}

void ToolWindow::closeEvent(QCloseEvent* event) { shell_.hidingWindowCloseRequest(this, event); }
