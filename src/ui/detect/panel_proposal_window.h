#pragma once

#include <QWidget>

#include "core/detect/panel_detector.h"

class PanelProposals;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// "コマの候補": the panels proposed for the working page, numbered as the
// canvas shows them, with one button each to accept all, accept the chosen
// one or reject it (Enter and a double click accept, Delete rejects), and
// the reading order they are numbered in. A tool window of the frame.
class PanelProposalWindow : public QWidget {
    Q_OBJECT
public:
    PanelProposalWindow(PanelProposals& proposals, QWidget* frame);

    // Shows `order` as the chosen one, without reporting a choice.
    void showOrder(ReadingOrder order);

signals:
    void orderChosen(ReadingOrder order);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refill();
    void enableButtons();
    // The proposal of the list's current line; -1 for none.
    [[nodiscard]] int chosenProposal() const;

    PanelProposals& proposals_;
    QLabel* summary_;
    QRadioButton* rightToLeft_;
    QRadioButton* leftToRight_;
    QListWidget* list_;
    QPushButton* acceptAll_;
    QPushButton* accept_;
    QPushButton* reject_;
};
