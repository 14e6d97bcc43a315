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
    // Window managers put an icon and up to three buttons (minimise,
    // maximise, close) beside the caption, often in a bolder font: room for
    // five such places keeps the caption whole.
    constexpr int ButtonRoom = 5 * 24;
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    return metrics.horizontalAdvance(windowTitle()) + ButtonRoom;
}

void ToolWindow::closeEvent(QCloseEvent* event) { shell_.hidingWindowCloseRequest(this, event); }
