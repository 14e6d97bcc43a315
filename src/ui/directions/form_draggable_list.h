#pragma once

#include "ui/shell/tool_window.h"

class DirectionListWidget;

// The direction list "Direction List": the entries of the page being edited.
class FormDraggableList : public ToolWindow {
    Q_OBJECT
public:
    FormDraggableList(Shell& shell, QWidget* frame);

    // The list fills the window, which takes its smallest size.
    void setList(DirectionListWidget* list);
};
