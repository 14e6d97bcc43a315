/*
 * Hosts the canvas in a content area with no margins and passes its close to the shell. fillArea
 * sizes the window to a place in the workspace. A filter on the viewport then keeps the window's
 * right and bottom gaps as the viewport resizes.
 */
#include "ui/shell/form_main.h"

#include "ui/shell/shell.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QVBoxLayout>

FormMain::FormMain(Shell& shell) : shell_(shell), content_(new QWidget) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Work"));
    // The window is hidden, never destroyed, when the user closes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    content_->setObjectName(QStringLiteral("contentArea"));
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    setWidget(content_);
    resize(633, 480);
}

void FormMain::setCanvas(QWidget* canvas) { content_->layout()->addWidget(canvas); }

void FormMain::closeEvent(QCloseEvent* event) { shell_.hidingWindowCloseRequest(this, event); }

void FormMain::fillArea(const QRect& place) {
    QWidget* area = mdiArea()->viewport();
    const QRect inside = place.intersected(area->rect());
    // The top-left stays at place, and the size is never smaller than the minimum size hint.
    setGeometry(QRect(place.topLeft(), inside.size().expandedTo(minimumSizeHint())));
    filled_ = geometry();
    // With a viewport of 1000 x 700, whose corner is (999, 699), and a window corner at (899,
    // 649), the margin is (100, 50).
    farMargin_ = area->rect().bottomRight() - filled_.bottomRight();
    area->installEventFilter(this);
}

bool FormMain::eventFilter(QObject* watched, QEvent* event) {
    const QMdiArea* area = mdiArea();
    // A window the author moved or sized keeps what the author gave it.
    if (area && watched == area->viewport() && event->type() == QEvent::Resize && geometry() == filled_) {
        const QPoint corner = area->viewport()->rect().bottomRight() - farMargin_;
        // When the viewport grows to 1200 x 800, its corner is (1199, 799) and the window's corner
        // is (1099, 749); from a left edge of 200 the width is 900.
        const QSize size(corner.x() - filled_.left() + 1, corner.y() - filled_.top() + 1);
        setGeometry(QRect(filled_.topLeft(), size.expandedTo(minimumSizeHint())));
        filled_ = geometry();
    }
    return QMdiSubWindow::eventFilter(watched, event);
}
