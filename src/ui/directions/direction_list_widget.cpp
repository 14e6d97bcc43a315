/*
 * Shows the working page's directions as a draggable list with a tool strip beneath it, and turns
 * list events into edits through DirectionListEditor. Each edit runs inside the edit scope and,
 * when it reports a change, is followed by rebuildDirectionList. The rebuild syncs the items to
 * the page, repaints only the items whose paint source differs from the one recorded in painted_,
 * lays the list out and restores the highlight. Region choices go to the select handler, and
 * hovering an item shows its entry on the canvas through the host.
 */
#include "ui/directions/direction_list_widget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPolygon>
#include <QtMath>

#include "core/directions/direction_item_geometry.h"
#include "core/directions/direction_list_host.h"
#include "core/directions/direction_list_ops.h"
#include "core/regions/region_numbers.h"
#include "ui/directions/draggable_list.h"
#include "ui/directions/draggable_list_item.h"
#include "ui/directions/list_font.h"
#include "ui/directions/tool_strip_icons.h"

namespace {

// Element 0 before the first painting; every painted item is 154 x 36.
constexpr QSize kElementZeroSize{120, 53};
// The y of every icon within the tool strip.
constexpr int kIconTop = 1;
// A region in its thumbnail: the canvas's blue, the fill see-through so the
// page shows under it.
const QColor kRegionOutline(0, 0, 200);
// Alpha 110 of 255 keeps the page visible beneath the tint.
const QColor kRegionTint(0, 90, 255, 110);

// The picture of an effect reference whose effect is not installed here: a
// warning sign, so the author sees at once that the entry will not play.
QImage missingEffectPicture() {
    // Premultiplied ARGB filled transparent keeps everything outside the triangle clear.
    QImage picture(direction_item::kIconSize, direction_item::kIconSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(255, 204, 0));
    // An upright triangle, then a stroke and a dot inside it for the exclamation mark.
    p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(30, 28), QPointF(2, 28)}));
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 11), QPointF(16, 19));
    p.drawPoint(QPointF(16, 24));
    return picture;
}

}  // namespace

// list_, the two time pictures and strip_ are declared before the members built from them, so they
// exist when those are initialised here; editor_ shares the page and the list's model.
DirectionListWidget::DirectionListWidget(WorkingPage& page, const EffectList& effects,
                                         const DirectionListIcons& icons, NumberAsker& asker,
                                         DirectionListHost& host, QWidget* parent)
    : QWidget(parent),
      page_(page),
      effects_(effects),
      host_(host),
      list_(new DraggableList(DraggableListKind::Full, kElementZeroSize, 0, this)),
      editor_(page, list_->model(), asker, host),
      stopTimePicture_(icons.stopTime),
      moveTimePicture_(icons.moveTime),
      strip_(new QWidget(this)),
      stopTime_(new DragSourceIcon(stopTimePicture_, QStringLiteral("stop"), QStringLiteral("静止時間の設定"),
                                   strip_)),
      moveTime_(new DragSourceIcon(moveTimePicture_, QStringLiteral("move"),
                                   QStringLiteral("移動にかかる時間の設定"), strip_)),
      trash_(new TrashIcon(QImage(icons.trash), QStringLiteral("ごみ箱"), strip_)) {
    setObjectName(QStringLiteral("DirectionList"));
    // The widget's items use 8.25 point; element 0 alone gets 14.25.
    setFont(listFont(8.25));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAcceptDrops(true);
    setMinimumSize(kMinimumSize);
    list_->item(0)->setFont(listFont(14.25));

    stopTime_->setObjectName(QStringLiteral("ImgStopTime"));
    moveTime_->setObjectName(QStringLiteral("ImgMoveTime"));
    trash_->setObjectName(QStringLiteral("ImgTrash"));
    // The two time icons sit at the strip's left; the trash is placed at its right edge on every
    // resize.
    stopTime_->move(4, kIconTop);
    moveTime_->move(42, kIconTop);

    connect(list_, &DraggableList::dropped, this, &DirectionListWidget::onDropped);
    connect(list_, &DraggableList::itemClicked, this, &DirectionListWidget::onClicked);
    connect(list_, &DraggableList::itemMouseUp, this, &DirectionListWidget::onMouseUp);
    connect(list_, &DraggableList::itemHovered, this, &DirectionListWidget::onHovered);
    connect(list_, &DraggableList::itemLeft, this, &DirectionListWidget::onLeft);
    connect(list_, &DraggableList::bodyClicked, this, &DirectionListWidget::onBodyClicked);
    connect(trash_, &TrashIcon::dropped, this, &DirectionListWidget::onTrash);
}

void DirectionListWidget::resizeEvent(QResizeEvent*) {
    // 7 pixels are kept for a 5-pixel gap above the strip and 2 below it: a height of 200 gives a
    // list of 158 and a strip from 163 to 198; a window shorter than 42 leaves the list at height
    // 0.
    const int listHeight = std::max(0, height() - kStripHeight - 7);
    list_->setGeometry(0, 0, width(), listHeight);
    strip_->setGeometry(0, listHeight + 5, width(), kStripHeight);
    trash_->move(width() - trash_->width(), kIconTop);
    // Items are laid out again for the new width.
    list_->layoutDraggableList();
}

void DirectionListWidget::rebuildDirectionList() {
    // Items are synced to the entries and applied before any is painted, so positions match the
    // page.
    editor_.syncItems();
    list_->applyModel();
    // The miniature is made at the screen's pixels, so it shows sharp at any display scale.
    const int miniatureSide = qCeil(direction_item::kIconSize * devicePixelRatioF());
    // Numbers, page size and miniature are gathered once and shared by every item.
    const PaintContext context{regionNumbers(page_), host_.pageImageSize(), host_.pagePreview(miniatureSide)};
    const int count = list_->getDraggableListItemCount();
    for (int position = 0; position < count; ++position) {
        DraggableListItem& item = *list_->getDraggableListItem(position);
        const auto element = static_cast<std::size_t>(item.element());
        // An item is skipped only when its element has a recorded source equal to the current one;
        // an item with no recorded source, such as one past the used entries, is always drawn,
        // which blanks it.
        if (element < painted_.size() && painted_[element] &&
            painted_[element] == paintSource(position, context))
            continue;
        drawDirectionItem(position, item, context);
    }
    // Painting gives every item its final size; place them for it.
    list_->layoutDraggableList();
    // Items may show other entries now: the highlight goes with the entry.
    showSelection(selectedPosition_);
}

std::optional<DirectionListWidget::PaintedFrom> DirectionListWidget::paintSource(
    int position, const PaintContext& context) const {
    // Positions outside the used entries have no source, so their items are left empty.
    if (position < 0 || position >= usedDirectionCount(page_)) return std::nullopt;
    const auto at = static_cast<std::size_t>(position);
    PaintedFrom source{page_.directions[at], context.page};
    // Only regions depend on the miniature and number; other kinds keep 0 there, so a new page
    // picture does not repaint them.
    if (page_.directions[at].kind == KindRegion) {
        source.picture = context.miniature.cacheKey();
        source.number = context.numbers[at];
    }
    return source;
}

void DirectionListWidget::drawDirectionItem(int position, DraggableListItem& item,
                                            const PaintContext& context) {
    using namespace direction_item;
    item.setInnerSize({kInnerWidth, kOuterHeight - 2 * DraggableListItem::kBorder});
    // Cleared, with the tooltip reset, so an item that showed another kind before keeps nothing of
    // it.
    item.clear();
    item.setToolTip(QString());
    const auto element = static_cast<std::size_t>(item.element());
    // painted_ grows to reach this element's index.
    if (painted_.size() <= element) painted_.resize(element + 1);
    // Recorded before painting so the next rebuild compares against it; an empty source leaves the
    // item blank.
    painted_[element] = paintSource(position, context);
    if (!painted_[element]) return;
    const Direction& d = painted_[element]->direction;

    if (d.kind == KindRegion) {
        drawRegionThumbnail(item, d, painted_[element]->number, context);
    } else if (d.kind == KindEffect) {
        // The effect is looked up by the entry's value; an absent one gets the warning picture, a
        // label and a tooltip with that value.
        if (const Effect* effect = effects_.find(d.value)) {
            item.setPicture(effectIcon(*effect, d.value));
            item.printBesideIcon(effect->name);
        } else {
            item.setPicture(missingEffectPicture());
            item.printBesideIcon(QStringLiteral("効果 %1 なし").arg(d.value));
            item.setToolTip(QStringLiteral("特殊効果 %1 はこの効果リストにありません").arg(d.value));
        }
    } else if (d.kind == KindStopTime || d.kind == KindMoveTime) {
        item.setPicture(d.kind == KindStopTime ? stopTimePicture_ : moveTimePicture_);
        // The value is shown as milliseconds.
        item.printBesideIcon(QString::number(d.value) + QStringLiteral(" ms"));
    }
    item.update();
}

void DirectionListWidget::drawRegionThumbnail(DraggableListItem& item, const Direction& region, int number,
                                              const PaintContext& context) {
    using namespace direction_item;
    QPainter p(&item.drawing());
    p.setRenderHint(QPainter::Antialiasing);
    // With an empty frame only the number badge is drawn.
    const ThumbnailFrame frame = thumbnailFrame(context.page, kIconSize);
    if (!frame.isEmpty()) {
        // Without a picture the page still shows as its shape.
        if (context.miniature.isNull())
            p.fillRect(frame.page, Qt::white);
        else
            p.drawImage(frame.page, context.miniature);
        p.setPen(QPen(kRegionOutline, 1.5));
        p.setBrush(kRegionTint);
        // A negative point count marks a circle region.
        if (region.pointCount < 0) {
            const ThumbnailCircle circle = thumbnailCircle(region, frame);
            p.drawEllipse(circle.centre, circle.radius, circle.radius);
        } else {
            // OddEvenFill leaves the overlapping parts of a self-crossing outline untinted.
            p.drawPolygon(thumbnailPolygon(region, frame), Qt::OddEvenFill);
        }
    }
    QFont font = item.font();
    font.setBold(true);
    const QString text = QString::number(number);
    const QFontMetricsF metrics(font);
    // The badge is sized from the bold text's advance and height.
    const QRectF badge = badgeRect(item.innerSize(), {metrics.horizontalAdvance(text), metrics.height()});
    p.setPen(Qt::NoPen);
    p.setBrush(kRegionOutline);
    // A corner radius of half the height rounds the badge's ends fully.
    p.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    p.setPen(Qt::white);
    p.setFont(font);
    p.drawText(badge, Qt::AlignCenter, text);
}

QImage DirectionListWidget::effectIcon(const Effect& effect, int index) {
    auto found = effectIcons_.find(index);
    // Each effect's icon file is read once per index and kept; a file that cannot be read yields a
    // null image, which is kept too.
    if (found == effectIcons_.end()) found = effectIcons_.emplace(index, QImage(effect.iconPath)).first;
    return found->second;
}

void DirectionListWidget::onDropped(const DragSource& source) {
    // Rebuilds only when the edit reports a change; the drop separator is hidden either way.
    if (editScope_([&] { return editor_.dropOnList(source); })) rebuildDirectionList();
    list_->hideSeparator();
}

void DirectionListWidget::onTrash(const DragSource& source) {
    if (editScope_([&] { return editor_.dropOnTrash(source); })) rebuildDirectionList();
}

void DirectionListWidget::onClicked(int element) {
    if (editScope_([&] { return editor_.clickItem(element); })) rebuildDirectionList();
}

void DirectionListWidget::onMouseUp(int element) {
    const Direction* d = editor_.directionOf(element);
    // A mouse-up on an unknown element or a non-region entry chooses nothing.
    if (!d || !d->isRegion()) return;
    // select_ defaults to showSelection but may be replaced through setSelectHandler.
    select_(editor_.positionOf(element));
}

void DirectionListWidget::showSelection(int position) {
    // Kept so every rebuild can apply the highlight again.
    selectedPosition_ = position;
    // Every item is reset to the button colour before the one item is highlighted.
    setAllBackgrounds(palette().color(QPalette::Button));
    if (DraggableListItem* item = position >= 0 ? list_->getDraggableListItem(position) : nullptr)
        item->setBackground(QColor::fromRgb(kHighlight));
}

void DirectionListWidget::onHovered(int element) {
    // Rebuilt on every hover, kept cheap by the painted_ comparison; the overlay is drawn only
    // when the element maps to an entry.
    rebuildDirectionList();
    const int position = editor_.positionOf(element);
    if (position >= 0) host_.showHoverOverlay(position);
}

void DirectionListWidget::onLeft() {
    host_.hideHoverOverlay();
}

void DirectionListWidget::onBodyClicked() {
    // -1 chooses no region.
    select_(-1);
    rebuildDirectionList();
}

void DirectionListWidget::setAllBackgrounds(const QColor& colour) {
    // Walks elements from 0 until the list has no item for the index.
    for (int element = 0; list_->item(element); ++element) list_->item(element)->setBackground(colour);
}

void DirectionListWidget::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags whose data reads as a DragSource are accepted.
    if (readDragSource(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DirectionListWidget::dropEvent(QDropEvent* event) {
    // A drop beside the list only takes the separator away.
    list_->hideSeparator();
    // Accepted so the drag ends normally even though nothing changes.
    event->acceptProposedAction();
}
