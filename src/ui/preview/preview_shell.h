#pragma once

#include <QList>
#include <QString>

class QWidget;

// What a preview needs from the main control panel.
class PreviewShell {
public:
    virtual ~PreviewShell() = default;

    // The caption of the preview button.
    virtual void setPreviewCaption(const QString& caption) = 0;
    // The windows named in the window menu.
    [[nodiscard]] virtual QList<QWidget*> windowMenuWindows() const = 0;
    // The menus "ファイル", "データ", "表示" and "編集".
    virtual void setMenusEnabled(bool enabled) = 0;
    // The panels "ページガイド" and "投稿".
    virtual void setPanelsEnabled(bool enabled) = 0;
    // The "再描画" action: the canvas redrawn and laid out.
    virtual void redrawCanvas() = 0;
};
