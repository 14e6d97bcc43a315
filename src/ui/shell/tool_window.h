#pragma once

#include <QWidget>

class Shell;

// A tool window owned by the frame: it floats above the frame, has no task
// bar entry, and only hides when the user closes it.
class ToolWindow : public QWidget {
    Q_OBJECT
public:
    ToolWindow(Shell& shell, QWidget* frame, const QString& name, const QString& caption,
               Qt::WindowFlags extraFlags = {});

protected:
    // The narrowest width at which the title bar shows the whole caption:
    // its text in the title font, and room for the window manager's buttons.
    [[nodiscard]] int titleWidth() const;
    void closeEvent(QCloseEvent* event) override;
    Shell& shell_;
};
