#pragma once

#include "ui/shell/tool_window.h"

class EffectListWidget;

// The effect list "Effect List": the special effects that can be dragged into
// the direction list.
class FormMoveList : public ToolWindow {
    Q_OBJECT
public:
    FormMoveList(Shell& shell, QWidget* frame);

    // The list fills the window, which grows to show every effect.
    void setList(EffectListWidget* list);
};
