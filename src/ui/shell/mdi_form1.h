#pragma once

#include <QImage>
#include <QMainWindow>
#include <QMdiArea>

class Shell;
class StatusLine;

// The frame's client area: the workspace colour with the background picture
// at its top-left corner, behind the work canvas window.
class WorkspaceArea : public QMdiArea {
    Q_OBJECT
public:
    explicit WorkspaceArea(QWidget* parent = nullptr) : QMdiArea(parent) {}
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// The frame window "Tavrel": holds the work canvas window and owns the tool
// windows, which float above it; its status bar follows the session.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(Shell& shell);
    WorkspaceArea* workspace() const { return workspace_; }
    StatusLine* statusLine() const { return statusLine_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Shell& shell_;
    WorkspaceArea* workspace_;
    StatusLine* statusLine_;
};
