#include "ui/directions/direction_wiring.h"

#include "../shell/shell_fixture.h"
#include "core/directions/effect_folder.h"
#include "support/jpeg_files.h"
#include "support/scripted_number_asker.h"
#include "ui/canvas/work_canvas.h"
#include "ui/directions/canvas_direction_host.h"
#include "ui/directions/direction_list_widget.h"
#include "ui/directions/draggable_list.h"
#include "ui/directions/draggable_list_item.h"
#include "ui/directions/effect_list_widget.h"
#include "ui/shell/canvas_wiring.h"

namespace {

// The program as main puts it together, over a copy of the shipped data.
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

TEST_F(DirectionWiring, TheListsFillTheirWindowsWithTheShippedPictures) {
    attach();
    EXPECT_EQ(list->window(), shell->directionList());
    auto* effectList = shell->effectList()->findChild<EffectListWidget*>();
    ASSERT_NE(effectList, nullptr);
    ASSERT_GE(effects.count(), 6);
    ASSERT_EQ(effectList->list().getDraggableListItemCount(), effects.count());
    for (int i = 0; i < effects.count(); ++i)
        EXPECT_FALSE(effectList->list().getDraggableListItem(i)->picture().isNull()) << i;

    // A new page image starts a page: the list shows its stop and move times.
    EXPECT_EQ(list->list().getDraggableListItemCount(), 0);
    canvas->SetPicLoad(writeJpeg(dir.file("page.jpg"), 300, 200), 0);
    ASSERT_EQ(list->list().getDraggableListItemCount(), 2);
    EXPECT_FALSE(list->list().getDraggableListItem(0)->picture().isNull());
    EXPECT_FALSE(list->list().getDraggableListItem(1)->picture().isNull());

    // "クリア" starts the page afresh, and the list with it.
    editEntries([](WorkingPage& page) {
        page.directions.push_back(Direction::timing(KindEffect, 0));
        page.directionCount = 3;
    });
    EXPECT_EQ(list->list().getDraggableListItemCount(), 3) << "the list follows the session";
    panelButton("ComClear")->click();
    EXPECT_EQ(list->list().getDraggableListItemCount(), 2);
    // Undo brings the entries back, in the list too.
    panelAction("mnuEdit_undo")->trigger();
    EXPECT_EQ(list->list().getDraggableListItemCount(), 3);
}

TEST_F(DirectionWiring, TheNumberDialogKeepsItsPlaceInTheLayoutFile) {
    attach();
    ShellDialogPlacement placement(*shell);
    {
        FormNumberInput dialog(prompter);
        placement.place(dialog);
        dialog.move(123, 45);
        placement.remember(dialog);
    }
    EXPECT_TRUE(readAll(layoutFile()).contains("\"FormNumberInput\",1845,675"));
    FormNumberInput again(prompter);
    placement.place(again);
    EXPECT_EQ(again.pos(), QPoint(123, 45));
}

}  // namespace
