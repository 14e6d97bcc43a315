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
    // Takes `place` in the frame's area, cut to the area, and keeps the same
    // distance to the area's right and bottom edges as the area changes size,
    // until the author moves or sizes the window.
    void fillArea(const QRect& place);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Shell& shell_;
    QWidget* content_;
    QRect filled_;      // the place fillArea gave, while the window still has it
    QPoint farMargin_;  // from the window's bottom right corner to the area's
};
