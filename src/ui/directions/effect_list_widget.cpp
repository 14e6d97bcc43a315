#include "ui/directions/effect_list_widget.h"

#include "core/directions/drag_source.h"
#include "core/directions/effect.h"
#include "ui/directions/draggable_list.h"
#include "ui/directions/draggable_list_item.h"
#include "ui/directions/list_font.h"

namespace {

constexpr QSize kItemSize{147, 36};
constexpr int kItemLeft = 8;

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
    for (int i = 0; i < effects.count(); ++i) {
        const Effect& effect = effects.effects[static_cast<std::size_t>(i)];
        DraggableListItem& item = *list_->item(i);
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
