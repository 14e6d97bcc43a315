/*
 * Tests EffectListWidget, which builds one draggable item per effect. Each item is tagged "m:"
 * plus its index, stacked in a fixed column, and shows the effect's icon, or no picture when the
 * icon file is missing. Pressing an item starts a drag, and an empty effect list gives an empty
 * list. threeEffects names three effects whose icon paths point into a temp directory, and each
 * test decides which of those files exist.
 */
#include "ui/directions/effect_list_widget.h"

#include <gtest/gtest.h>

#include <QDrag>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include "core/directions/effect.h"
#include "support/temp_dir.h"
#include "ui/directions/draggable_list.h"
#include "ui/directions/draggable_list_item.h"

namespace {

// Three effects whose icons are fx0.bmp .. fx2.bmp in `dir`.
EffectList threeEffects(const TempDir& dir) {
    // Only the paths are set here and no files are written, so a missing file is a case the caller
    // can make.
    EffectList list;
    const QStringList names{"揺れ", "強い揺れ", "うなずき"};
    for (int i = 0; i < 3; ++i) {
        Effect effect;
        effect.name = names[i];
        effect.iconPath = dir.file(QStringLiteral("fx%1.bmp").arg(i));
        list.effects.push_back(effect);
    }
    return list;
}

TEST(EffectListWidget, OneItemPerEffectWithItsTag) {
    TempDir dir;
    // Only fx0.bmp (blue) and fx1.bmp (red) are written, so the third effect's icon is absent.
    for (int i = 0; i < 2; ++i) {
        QImage icon(32, 32, QImage::Format_RGB32);
        icon.fill(i == 0 ? Qt::blue : Qt::red);
        icon.save(dir.file(QStringLiteral("fx%1.bmp").arg(i)), "BMP");
    }
    // The last icon file is missing: its item shows no picture.
    const EffectList effects = threeEffects(dir);
    EffectListWidget widget(effects);
    widget.resize(167, 228);
    widget.show();
    DraggableList& list = widget.list();

    ASSERT_EQ(list.getDraggableListItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        DraggableListItem& item = *list.getDraggableListItem(i);
        EXPECT_EQ(list.model().element(i).tag, QStringLiteral("m:%1").arg(i));
        // The items stack 41 px apart, each 36 px high, which leaves a 5 px gap: item 0 is at y 5,
        // item 1 at y 46 and item 2 at y 87, all at x 8 and 147 px wide.
        EXPECT_EQ(item.geometry(), QRect(8, 5 + 41 * i, 147, 36));
        EXPECT_TRUE(item.isVisible());
        EXPECT_FALSE(item.acceptDrops());
        // The name is printed right of the icon column.
        const QImage& d = item.drawing();
        // Any non-transparent pixel from x 33 rightward counts as the name's ink, so the icon
        // column to the left of it does not count.
        bool ink = false;
        for (int y = 0; y < d.height() && !ink; ++y)
            for (int x = 33; x < d.width() && !ink; ++x) ink = qAlpha(d.pixel(x, y)) != 0;
        EXPECT_TRUE(ink);
    }
    EXPECT_EQ(list.getDraggableListItem(0)->picture().pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(list.getDraggableListItem(1)->picture().pixelColor(3, 3), QColor(Qt::red));
    EXPECT_TRUE(list.getDraggableListItem(2)->picture().isNull());
    EXPECT_EQ(list.getDraggableListItemByTag("m:1"), nullptr);
    EXPECT_EQ(list.geometry(), QRect(0, 0, 167, 228));

    // Three rows need 5 + 41 × 3 = 128 px, which is more than 80, so the vertical scrollbar must
    // appear.
    widget.resize(167, 80);
    EXPECT_TRUE(list.findChild<QScrollBar*>("DraggableListVScroll")->isVisible());

    // Pressing an item starts its drag at once, carrying "m:" and the index.
    DraggableListItem& second = *list.getDraggableListItem(1);
    // A press alone, with no move, already creates the QDrag as a child of the item.
    QTest::mousePress(&second, Qt::LeftButton, {}, {10, 10});
    auto* drag = second.findChild<QDrag*>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(readDragSource(*drag->mimeData()), (DragSource{"m:1", 1}));
    QTest::mouseRelease(&second, Qt::LeftButton, {}, {10, 10});
}

TEST(EffectListWidget, NoEffectsGiveAnEmptyList) {
    const EffectList none;
    EffectListWidget widget(none);
    widget.resize(167, 228);
    EXPECT_EQ(widget.list().getDraggableListItemCount(), 0);
    // Even with no effects, a row widget exists at index 0, but it is not shown inside the widget.
    EXPECT_FALSE(widget.list().item(0)->isVisibleTo(&widget));
}

}  // namespace
