#pragma once

#include <QStatusBar>

class QLabel;
class Session;
class WorkCanvas;

// The frame's status bar: the active tool with what the next click does,
// and, always in view, the pointer's page position, the zoom, the page and
// whether there are changes to lose. A confirmation after a save or an
// export shows for a few seconds in place of the tool line.
class StatusLine : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusLine(Session& session, QWidget* parent = nullptr);

    // The pointer's position and the zoom come from the canvas.
    void followCanvas(const WorkCanvas& canvas);
    void confirmSaved(const QString& fileName);
    void confirmExported(const QString& folder);

    static constexpr int confirmationMs = 5000;

private:
    QLabel* permanentLabel(const char* name);
    void showTool();
    void showPage();
    void showChanges();
    void showZoom(float zoom);
    void showPointer(QPoint imagePoint);

    Session& session_;
    QLabel* tool_;
    QLabel* pointer_;
    QLabel* zoom_;
    QLabel* page_;
    QLabel* changes_;
};
