#pragma once

#include <gtest/gtest.h>

#include <QEvent>

#include "core/session/session.h"
#include "support/jpeg_files.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/canvas/work_canvas.h"

// A shown canvas of 512 x 412 (a 500 x 400 viewport) over a fresh work.
class CanvasTest : public ::testing::Test {
protected:
    CanvasTest();

    // A JPEG file in the test folder.
    QString jpeg(const QString& name, int width, int height, QColor colour = Qt::white) {
        return writeJpeg(dir.file(name), width, height, colour);
    }
    // A mouse event on the surface at a surface position.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = {});
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, at, button, button);
    }
    void moveHeld(QPoint at, Qt::MouseButtons held) { mouse(QEvent::MouseMove, at, Qt::NoButton, held); }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    // Drops files on `target` (the viewport or the surface).
    void drop(QWidget& target, const QStringList& paths);
    // Lets queued calls (the pop-up menu's answer) run.
    static void settle();
    // A page showing `image` with one region besides its two timing entries.
    void pageWithRegion(const QString& image);

    QRgb surfacePixel(QPoint at);

    TempDir dir;
    ScriptedPrompter prompter;
    Session session{prompter, ProjectPlaces{{dir.path(), dir.path()}, dir.path()}};
    // Tests set up the work directly; the canvas learns of it on a redraw.
    Work& work = session.workInPlace();
    WorkCanvas canvas{session, prompter};
};
