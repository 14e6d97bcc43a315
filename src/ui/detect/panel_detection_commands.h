#pragma once

#include <QObject>

#include "core/detect/panel_proposals.h"

class AllPagesDetection;
class PanelProposalWindow;
class Shell;
class WorkCanvas;

// The editor's panel proposals, reached from the menu "編集": "コマを自動検出"
// proposes the working page's panels on the canvas and lists them in
// "コマの候補"; "すべてのページで検出" fills every page without regions.
// Both read in the order the author last chose, kept in the per-user settings.
// A child of the frame.
class PanelDetectionCommands : public QObject {
    Q_OBJECT
public:
    PanelDetectionCommands(Shell& shell, WorkCanvas& canvas);

    void detectWorkingPage();  // "コマを自動検出"
    void detectAllPages();     // "すべてのページで検出"
    // The window's choice of order: kept, and the proposals shown renumbered.
    void chooseOrder(ReadingOrder order);

    [[nodiscard]] PanelProposals& proposals() { return proposals_; }
    [[nodiscard]] PanelProposalWindow& window() { return *window_; }
    [[nodiscard]] AllPagesDetection& allPages() { return *allPages_; }

    static inline const QString NoPictureMessage =
        QStringLiteral("作業ページに画像がありません。画像を読み込んでからコマを検出してください。");
    static inline const QString UnreadableMessage =
        QStringLiteral("作業ページの画像を読み込めないため、コマを検出できませんでした。");

private:
    // Tells the author why nothing was proposed; true when proposals were made.
    bool report(const PanelProposals::Result& result);

    Shell& shell_;
    PanelProposals& proposals_;
    PanelProposalWindow* window_;
    AllPagesDetection* allPages_;
    bool windowPlaced_ = false;
};
