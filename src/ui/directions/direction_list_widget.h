#pragma once

#include <QImage>
#include <functional>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

#include "core/directions/direction_list_editor.h"
#include "core/directions/effect.h"

class DirectionListHost;
class DraggableList;
class DraggableListItem;
class DragSourceIcon;
struct EffectList;
class NumberAsker;
class TrashIcon;

// The icon files of the tool strip and the time items.
struct DirectionListIcons {
    QString stopTime;
    QString moveTime;
    QString trash;
};

// The content of the direction list window: the working page's entries as a
// draggable list, and below it the tool strip with the stop-time and
// move-time icons to drag in and the trash to drag items onto.
class DirectionListWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 35;
    // The smallest window is 133 x 109 with its tool-window frame.
    static constexpr QSize kMinimumSize{133 - 6, 109 - 25};
    // The grey of a highlighted region item.
    static constexpr QRgb kHighlight = 0x888888;

    DirectionListWidget(WorkingPage& page, const EffectList& effects, const DirectionListIcons& icons,
                        NumberAsker& asker, DirectionListHost& host, QWidget* parent = nullptr);

    // Makes the list match the working page and repaints every item. Every
    // change of the working page's entries ends with it.
    void rebuildDirectionList();

    // Every edit of the entries runs inside `scope` (the session records it
    // as one undo step); without one it simply runs.
    using EditScope = std::function<bool(const std::function<bool()>& edit)>;
    void setEditScope(EditScope scope) { editScope_ = std::move(scope); }
    // A click on a region item, or on the list's body (-1), chooses the
    // region to edit; the list shows the choice when `showSelection` says so.
    using SelectHandler = std::function<void(int position)>;
    void setSelectHandler(SelectHandler handler) { select_ = std::move(handler); }
    // Highlights the item of entry `position` alone; -1 highlights none.
    void showSelection(int position);

    [[nodiscard]] DraggableList& list() { return *list_; }
    [[nodiscard]] DragSourceIcon& stopTimeIcon() { return *stopTime_; }
    [[nodiscard]] DragSourceIcon& moveTimeIcon() { return *moveTime_; }
    [[nodiscard]] TrashIcon& trashIcon() { return *trash_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void onDropped(const DragSource& source);
    void onTrash(const DragSource& source);
    void onClicked(int element);
    void onMouseUp(int element);
    void onHovered(int element);
    void onLeft();
    void onBodyClicked();
    void setAllBackgrounds(const QColor& colour);
    [[nodiscard]] QImage effectIcon(const Effect& effect, int index);

    // What an item was last painted from. Icons and effects never change
    // while the program runs, so an item whose entry, page picture and region
    // number are the same needs no new painting: the rebuild that runs on
    // every mouse move over the list then costs next to nothing.
    struct PaintedFrom {
        Direction direction;
        QSize page;
        qint64 picture = 0;  // the page miniature's cache key; regions only
        int number = 0;      // the region's number; regions only
        friend bool operator==(const PaintedFrom&, const PaintedFrom&) = default;
    };
    // What one rebuild paints every item from, gathered once.
    struct PaintContext {
        std::vector<int> numbers;  // by position
        QSize page;
        QImage miniature;
    };
    [[nodiscard]] std::optional<PaintedFrom> paintSource(int position, const PaintContext& context) const;
    // Paints the item showing entry `position` of the working page.
    void drawDirectionItem(int position, DraggableListItem& item, const PaintContext& context);
    // A region: the page miniature with the region tinted on it, and its number.
    void drawRegionThumbnail(DraggableListItem& item, const Direction& region, int number,
                             const PaintContext& context);
    std::vector<std::optional<PaintedFrom>> painted_;  // by element number

    WorkingPage& page_;
    EditScope editScope_ = [](const std::function<bool()>& edit) { return edit(); };
    SelectHandler select_ = [this](int position) { showSelection(position); };
    int selectedPosition_ = -1;
    const EffectList& effects_;
    DirectionListHost& host_;
    DraggableList* list_;
    DirectionListEditor editor_;
    QImage stopTimePicture_;
    QImage moveTimePicture_;
    std::map<int, QImage> effectIcons_;  // effects never change while the program runs
    QWidget* strip_;
    DragSourceIcon* stopTime_;
    DragSourceIcon* moveTime_;
    TrashIcon* trash_;
};
