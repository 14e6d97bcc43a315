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

// A window's title bar and borders are the window manager's and unknown
// until it shows; this much room above its inside holds them, and this much
// beside and under it its borders.
inline constexpr int kTitleBarRoom = 32;
inline constexpr int kBorderRoom = 4;

// Puts a window that is not shown yet at `designed`, or where the layout
// store has it when that position is usable. Placed before it first shows,
// a top-level window gets its outer frame there from the window manager.
// A top-level window that would not lie wholly on a screen, title bar
// included, is brought onto the nearest one.
void placeWindow(QWidget* window, QPoint designed, const CFormLayout& layout);
