/*
 * Builds the "コマの候補" tool window over a PanelProposals. Two radio buttons report the reading
 * order, a list holds one line per pending proposal carrying that proposal's index, and three
 * buttons act on all pending proposals or on the current line. The list is rebuilt whenever the
 * proposals emit changed, and only the buttons are updated on currentChanged; row changes,
 * activation and Delete send the chosen index back to the proposals, which make every decision.
 */
#include "ui/detect/panel_proposal_window.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "core/detect/panel_proposals.h"
#include "core/detect/proposal_drawing.h"

namespace {

// "候補2　300 × 420": the proposal's label and the size of its bounds.
QString lineText(int index, const std::vector<Point>& outline) {
    // With no points there are no bounds, so the line shows the label alone.
    if (outline.empty()) return proposalLabel(index);
    // The extreme points by x give the width, and by y the height: points at x 40 and 340 give a
    // width of 300.
    const auto [left, right] = std::minmax_element(outline.begin(), outline.end(),
                                                   [](const Point& a, const Point& b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(outline.begin(), outline.end(),
                                                   [](const Point& a, const Point& b) { return a.y < b.y; });
    return QStringLiteral("%1　%2 × %3")
        .arg(proposalLabel(index))
        .arg(right->x - left->x)
        .arg(bottom->y - top->y);
}

}  // namespace

// A tool window of the frame whose title bar carries only a close button.
PanelProposalWindow::PanelProposalWindow(PanelProposals& proposals, QWidget* frame)
    : QWidget(frame, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      proposals_(proposals) {
    setObjectName(QStringLiteral("FormPanelProposals"));
    setWindowTitle(QStringLiteral("コマの候補"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(new QLabel(QStringLiteral("読む順:"), this));
    rightToLeft_ = new QRadioButton(QStringLiteral("右から左"), this);
    rightToLeft_->setObjectName(QStringLiteral("optRightToLeft"));
    leftToRight_ = new QRadioButton(QStringLiteral("左から右"), this);
    leftToRight_->setObjectName(QStringLiteral("optLeftToRight"));
    // Checked before the toggled connection is made, so this default emits nothing.
    rightToLeft_->setChecked(true);
    auto* orders = new QButtonGroup(this);
    orders->addButton(rightToLeft_);
    orders->addButton(leftToRight_);
    // Only this button's toggled is connected: in the exclusive group every switch of order
    // toggles it, so each switch emits orderChosen once, with checked meaning right to left.
    connect(rightToLeft_, &QRadioButton::toggled, this, [this](bool rtl) {
        emit orderChosen(rtl ? ReadingOrder::RightToLeft : ReadingOrder::LeftToRight);
    });
    orderRow->addWidget(rightToLeft_);
    orderRow->addWidget(leftToRight_);
    orderRow->addStretch();
    layout->addLayout(orderRow);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("lblProposals"));
    summary_->setWordWrap(true);
    layout->addWidget(summary_);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstProposals"));
    // chosenProposal gives -1 when the list has no current line.
    connect(list_, &QListWidget::currentRowChanged, this,
            [this] { proposals_.setCurrent(chosenProposal()); });
    // itemActivated comes from Enter or a double click on a line.
    connect(list_, &QListWidget::itemActivated, this, [this] { proposals_.accept(chosenProposal()); });
    list_->installEventFilter(this);
    layout->addWidget(list_);

    auto* buttons = new QHBoxLayout;
    const auto addButton = [&](const char* name, const QString& text, const std::function<void()>& action) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
        return b;
    };
    acceptAll_ = addButton("cmdAcceptAll", QStringLiteral("すべて採用"), [this] { proposals_.acceptAll(); });
    accept_ = addButton("cmdAccept", QStringLiteral("採用"), [this] { proposals_.accept(chosenProposal()); });
    reject_ = addButton("cmdReject", QStringLiteral("却下"), [this] { proposals_.reject(chosenProposal()); });
    layout->addLayout(buttons);

    // Any change of the proposals rebuilds the list; a change of the current one only updates the
    // buttons.
    connect(&proposals_, &PanelProposals::changed, this, &PanelProposalWindow::refill);
    connect(&proposals_, &PanelProposals::currentChanged, this, &PanelProposalWindow::enableButtons);
    // Filled at once so the summary's hint shows before any detection.
    refill();
    resize(260, 320);
}

void PanelProposalWindow::showOrder(ReadingOrder order) {
    // Blocking this button alone is enough, since orderChosen comes only from its toggled signal.
    const QSignalBlocker block(rightToLeft_);
    (order == ReadingOrder::RightToLeft ? rightToLeft_ : leftToRight_)->setChecked(true);
}

void PanelProposalWindow::refill() {
    // Blocked so that clearing and setting the current line don't report a current proposal back
    // to proposals_.setCurrent.
    const QSignalBlocker block(list_);
    list_->clear();
    const std::vector<PanelProposals::Proposal>& all = proposals_.all();
    for (int i = 0; i < int(all.size()); ++i) {
        // Decided proposals get no line but keep their numbers, so rows and proposal indices can
        // differ: with proposal 0 accepted, row 0 holds index 1.
        if (!proposals_.isPending(i)) continue;
        auto* line = new QListWidgetItem(lineText(i, all[std::size_t(i)].outline), list_);
        line->setData(Qt::UserRole, i);
        if (i == proposals_.current()) list_->setCurrentItem(line);
    }
    // The summary checks in turn: no detection yet, proposals pending, none found at all, or every
    // one decided.
    const int pending = proposals_.pendingCount();
    if (!proposals_.active())
        summary_->setText(QStringLiteral("「編集」>「コマを自動検出」で、作業ページのコマを探します。"));
    else if (pending > 0)
        summary_->setText(QStringLiteral("%1 件の候補（読む順の番号）").arg(pending));
    else if (all.empty())
        summary_->setText(QStringLiteral("コマが見つかりませんでした。"));
    else
        summary_->setText(QStringLiteral("残りの候補はありません。"));
    // Needed here because the blocked list sent no currentRowChanged during the rebuild.
    enableButtons();
}

void PanelProposalWindow::enableButtons() {
    acceptAll_->setEnabled(proposals_.pendingCount() > 0);
    accept_->setEnabled(chosenProposal() >= 0);
    reject_->setEnabled(chosenProposal() >= 0);
}

bool PanelProposalWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        proposals_.reject(chosenProposal());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int PanelProposalWindow::chosenProposal() const {
    const QListWidgetItem* line = list_->currentItem();
    // The proposal index stored by refill, not the row number.
    return line ? line->data(Qt::UserRole).toInt() : -1;
}
