#pragma once

#include <QMdiSubWindow>

class Shell;

// The work canvas window, the only window inside the frame. It holds a
// content area where the canvas is placed; closing it only hides it.
class FormMain : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit FormMain(Shell& shell);
    // The area the canvas fills.
    QWidget* contentArea() const { return content_; }
    void setCanvas(QWidget* canvas);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Shell& shell_;
    QWidget* content_;
};
