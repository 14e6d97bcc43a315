#pragma once

#include "ui/shell/tool_window.h"

// The direction list "Direction List": the entries of the page being edited.
class FormDraggableList : public ToolWindow {
    Q_OBJECT
public:
    FormDraggableList(Shell& shell, QWidget* frame);
};
