#pragma once

#include "ui/directions/form_number_input.h"

class DirectionListHost;
class DirectionListWidget;
class NumberAsker;
class Shell;
struct EffectList;

// Places the direction list and the effect list in their windows and lets
// the shell's commands rebuild and clear the direction list. `host` and
// `asker` must live as long as the windows.
DirectionListWidget* attachDirectionLists(Shell& shell, const EffectList& effects, DirectionListHost& host,
                                          NumberAsker& asker);

// The number dialog placed and remembered through the shell's window
// layout store, like every other window of the program.
class ShellDialogPlacement : public DialogPlacement {
public:
    explicit ShellDialogPlacement(Shell& shell) : shell_(shell) {}
    void place(QWidget& dialog) override;
    void remember(QWidget& dialog) override;

private:
    Shell& shell_;
};
