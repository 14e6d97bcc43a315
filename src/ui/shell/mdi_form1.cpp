/*
 * The frame sets the workspace as its central widget and the status line as its status bar, and
 * leaves its close to the shell.
 */
#include "ui/shell/mdi_form1.h"

#include "ui/shell/shell.h"
#include "ui/shell/status_line.h"

#include <QPainter>

void WorkspaceArea::setPicture(const QImage& picture) {
    picture_ = picture;
    viewport()->update();
}

void WorkspaceArea::paintEvent(QPaintEvent* event) {
    // The area's own background is painted first, so the picture covers only its own size at the
    // top-left, and a null picture shows the plain background.
    QMdiArea::paintEvent(event);
    if (picture_.isNull()) return;
    QPainter painter(viewport());
    painter.drawImage(0, 0, picture_);
}

MDIForm1::MDIForm1(Shell& shell)
    : shell_(shell), workspace_(new WorkspaceArea(this)), statusLine_(new StatusLine(shell.session(), this)) {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Tavrel"));
    setCentralWidget(workspace_);
    setStatusBar(statusLine_);
}

void MDIForm1::closeEvent(QCloseEvent* event) { shell_.frameCloseRequest(event); }
