#include "ui/directions/effect_list_widget.h"

#include "core/directions/direction_item_geometry.h"
#include "core/directions/drag_source.h"
#include "core/directions/effect.h"
#include "ui/directions/draggable_list.h"
#include "ui/directions/draggable_list_item.h"
#include "ui/directions/list_font.h"

#include <QFontMetricsF>

#include <cmath>

namespace {

constexpr QSize kItemSize{147, 36};
constexpr int kItemLeft = 8;
constexpr int kNameMargin = 4;  // between a name and the icon column, and after it

// The inside every item needs: as designed, or larger where a name in its
// item's font would run into the icon column or out of the item.
QSize innerSizeFor(DraggableList& list, const EffectList& effects) {
    QSize inner = kItemSize - QSize(2 * DraggableListItem::kBorder, 2 * DraggableListItem::kBorder);
    for (int i = 0; i < effects.count(); ++i) {
        const QFontMetricsF metrics(list.item(i)->font());
        const qreal name = metrics.horizontalAdvance(effects.effects[static_cast<std::size_t>(i)].name);
        inner = inner.expandedTo(QSize(direction_item::kIconSize + static_cast<int>(std::ceil(name)) + 2 * kNameMargin,
                                       static_cast<int>(std::ceil(metrics.height()))));
    }
    return inner;
}

}  // namespace
EffectListWidget::EffectListWidget(const EffectList& effects, QWidget* parent)
    : QWidget(parent), list_(new DraggableList(DraggableListKind::Reduced, kItemSize, kItemLeft, this)) {
    setObjectName(QStringLiteral("EffectList"));
    setFont(listFont(8.25));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setMinimumSize(kMinimumSize);
    list_->item(0)->setFont(listFont(14.25));

    QStringList tags;
    for (int i = 0; i < effects.count(); ++i) tags << effectTag(i);
    list_->fillItems(tags);
    const QSize inner = innerSizeFor(*list_, effects);
    for (int i = 0; i < effects.count(); ++i) {
        const Effect& effect = effects.effects[static_cast<std::size_t>(i)];
        DraggableListItem& item = *list_->item(i);
        if (item.innerSize() != inner) item.setInnerSize(inner);
        item.clear();
        item.setPicture(QImage(effect.iconPath));
        item.printBesideIcon(effect.name);
    }
}

QSize EffectListWidget::sizeShowingAll() const {
    // The list's own rules, laid out for no room at all: what it then asks
    // for is the whole body.
    DraggableListModel model = list_->model();
    model.setFrameSize({0, 0});
    model.layoutDraggableList();
    return model.layout().body;
}

void EffectListWidget::resizeEvent(QResizeEvent*) {
    list_->setGeometry(rect());
    list_->layoutDraggableList();
}
