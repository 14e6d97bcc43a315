#include "ui/shell/tool_window.h"

#include "ui/shell/shell.h"

ToolWindow::ToolWindow(Shell& shell, QWidget* frame, const QString& name, const QString& caption,
                       Qt::WindowFlags extraFlags)
    : QWidget(frame, Qt::Tool | extraFlags), shell_(shell) {
    setObjectName(name);
    setWindowTitle(caption);
}

void ToolWindow::closeEvent(QCloseEvent* event) { shell_.hidingWindowCloseRequest(this, event); }
