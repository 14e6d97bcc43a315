#pragma once

#include <QWidget>

class DraggableList;
struct EffectList;

// The content of the effect list window: one item per loaded effect, with
// its icon and name, painted once. Items are drag sources only: dropped on
// the direction list they insert a reference to their effect.
class EffectListWidget : public QWidget {
    Q_OBJECT
public:
    // The smallest window is 133 x 107 with its tool-window frame.
    static constexpr QSize kMinimumSize{133 - 6, 107 - 25};

    explicit EffectListWidget(const EffectList& effects, QWidget* parent = nullptr);

    [[nodiscard]] DraggableList& list() { return *list_; }
    // The size at which every item shows without scroll bars.
    [[nodiscard]] QSize sizeShowingAll() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DraggableList* list_;
};
