#pragma once

#include <QObject>

class DrawingSurface;
class Session;

// The editing keys of the canvas and the direction list: Escape drops the
// shape being drawn (or the selection), Backspace the last polygon vertex,
// Delete the selected region, Ctrl+D duplicates it, the arrow keys nudge it
// by one page pixel (ten with Shift). Installed as an event filter on the
// widgets that take the keyboard there.
class RegionKeys : public QObject {
    Q_OBJECT
public:
    RegionKeys(Session& session, DrawingSurface& surface, QObject* parent = nullptr)
        : QObject(parent), session_(session), surface_(surface) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

    Session& session_;
    DrawingSurface& surface_;
};
