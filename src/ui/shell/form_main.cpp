#include "ui/shell/form_main.h"

#include "ui/shell/shell.h"

#include <QCloseEvent>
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
