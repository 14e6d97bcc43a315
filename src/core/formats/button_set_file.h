#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// One picture button of the tool palette. Faces are cut out of one shared
// sprite picture: the rectangle of the button's size at (upX, upY) when up,
// (downX, downY) when down, (disabledX, disabledY) when disabled.
struct PaletteButton {
    enum State { Up = 0, Down = 1, Disabled = 2 };

    QString tipText;  // the tooltip, which also decides the tool
    int group = 0;    // radio group; 0 = an independent on/off button
    int state = Up;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int upX = 0;
    int upY = 0;
    int downX = 0;
    int downY = 0;
    int disabledX = 0;
    int disabledY = 0;

    friend bool operator==(const PaletteButton&, const PaletteButton&) = default;
};

// A button set as its definition file gives it.
struct ButtonSet {
    QString spriteFile;  // relative to the definition file's folder
    std::vector<PaletteButton> buttons;
};

// Reads a button definition file: five free lines, the sprite picture's file
// name on line 6, then comma-separated fields: the button count N and 14
// fields per button (name, tooltip, state, group, width, height, left, top,
// then the up, down and disabled corners). Nothing when the file holds fewer
// fields than it announces or a number field is not a number.
[[nodiscard]] std::optional<ButtonSet> readButtonSet(const QByteArray& bytes);
