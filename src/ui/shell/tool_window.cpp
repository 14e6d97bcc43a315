#include "ui/shell/tool_window.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>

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
    // five such places keeps the caption whole. The buttons grow with the
    // title bar, which grows with its font.
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    const int button = std::max(24, metrics.height() + 8);
    return metrics.horizontalAdvance(windowTitle()) + 5 * button;
}

void ToolWindow::closeEvent(QCloseEvent* event) { shell_.hidingWindowCloseRequest(this, event); }
