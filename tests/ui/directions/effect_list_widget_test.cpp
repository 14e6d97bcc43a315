#include "ui/directions/effect_list_widget.h"

#include "core/directions/effect_catalog.h"
#include "support/temp_dir.h"
#include "ui/directions/draggable_list.h"
#include "ui/directions/draggable_list_item.h"

#include <QDrag>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ThreeEffects : public EffectCatalog {
public:
    explicit ThreeEffects(const TempDir& dir) : dir_(dir) {}
    int effectCount() const override { return 3; }
    QString effectName(int index) const override { return QStringList{"揺れ", "強い揺れ", "うなずき"}.at(index); }
    // The last icon file is missing: its item shows no picture.
    QString effectIconPath(int index) const override { return dir_.file(QStringLiteral("fx%1.bmp").arg(index)); }

private:
    const TempDir& dir_;
};

TEST(EffectListWidget, OneItemPerEffectWithItsTag) {
    TempDir dir;
    for (int i = 0; i < 2; ++i) {
        QImage icon(32, 32, QImage::Format_RGB32);
        icon.fill(i == 0 ? Qt::blue : Qt::red);
        icon.save(dir.file(QStringLiteral("fx%1.bmp").arg(i)), "BMP");
    }
    ThreeEffects effects(dir);
    EffectListWidget widget(effects);
    widget.resize(167, 228);
    widget.show();
    DraggableList& list = widget.list();

    ASSERT_EQ(list.getDraggableListItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        DraggableListItem& item = *list.getDraggableListItem(i);
        EXPECT_EQ(list.model().element(i).tag, QStringLiteral("m:%1").arg(i));
        EXPECT_EQ(item.geometry(), QRect(8, 5 + 41 * i, 147, 36));
        EXPECT_TRUE(item.isVisible());
        EXPECT_FALSE(item.acceptDrops());
        // The name is printed right of the icon column.
        const QImage& d = item.drawing();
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

    widget.resize(167, 80);
    EXPECT_TRUE(list.findChild<QScrollBar*>("DraggableListVScroll")->isVisible());

    // Pressing an item starts its drag at once, carrying "m:" and the index.
    DraggableListItem& second = *list.getDraggableListItem(1);
    QTest::mousePress(&second, Qt::LeftButton, {}, {10, 10});
    auto* drag = second.findChild<QDrag*>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(readDragSource(*drag->mimeData()), (DragSource{"m:1", 1}));
    QTest::mouseRelease(&second, Qt::LeftButton, {}, {10, 10});
}

TEST(EffectListWidget, NoEffectsGiveAnEmptyList) {
    class None : public EffectCatalog {
        int effectCount() const override { return 0; }
        QString effectName(int) const override { return {}; }
        QString effectIconPath(int) const override { return {}; }
    } none;
    EffectListWidget widget(none);
    widget.resize(167, 228);
    EXPECT_EQ(widget.list().getDraggableListItemCount(), 0);
    EXPECT_FALSE(widget.list().item(0)->isVisibleTo(&widget));
}

}  // namespace
