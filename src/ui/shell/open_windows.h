#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class CFormLayout;

// The program's open windows in the order they were created, hidden ones
// included. A window leaves the list when it is unloaded.
class OpenWindows {
public:
    void add(QWidget* window);
    void remove(QWidget* window);
    [[nodiscard]] QList<QWidget*> list() const;

    // Takes every open window's position into the layout store.
    void updateLayout(CFormLayout& layout) const;
    // Moves every open window with a usable stored position there.
    void applyLayout(const CFormLayout& layout) const;

private:
    QList<QPointer<QWidget>> windows_;
};

// Puts a window that is not shown yet at `designed`, or where the layout
// store has it when that position is usable. Placed before it first shows,
// a top-level window gets its outer frame there from the window manager.
void placeWindow(QWidget* window, QPoint designed, const CFormLayout& layout);
