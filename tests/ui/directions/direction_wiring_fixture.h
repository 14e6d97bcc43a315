#pragma once

#include "../shell/shell_fixture.h"
#include "core/directions/effect_folder.h"
#include "support/scripted_number_asker.h"
#include "ui/canvas/work_canvas.h"
#include "ui/directions/canvas_direction_host.h"
#include "ui/directions/direction_list_widget.h"
#include "ui/directions/direction_wiring.h"
#include "ui/shell/canvas_wiring.h"

#include <memory>

// The program as main puts it together, over a copy of the shipped data:
// the shell, the canvas and the direction lists.
class DirectionWiring : public ShellFixture {
protected:
    void attach() {
        start();
        canvas = attachWorkCanvas(*shell);
        const FolderSettings& folders = state->folders;
        effects =
            loadEffects(folders.effectFolder, {folders.iconFolder, folders.iconSpecialMovePath}).effects;
        host = std::make_unique<CanvasDirectionHost>(*canvas, work().workingPage);
        list = attachDirectionLists(*shell, effects, *host, asker);
    }

    WorkCanvas* canvas = nullptr;
    EffectList effects;
    std::unique_ptr<CanvasDirectionHost> host;
    ScriptedNumberAsker asker;
    DirectionListWidget* list = nullptr;
};
