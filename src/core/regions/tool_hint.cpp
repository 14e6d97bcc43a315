/*
 * Builds the status-bar hint from a table of texts for each ToolMode. Each tool has a name, a line
 * for when nothing is half drawn and a line for while a shape is being entered. The editing modes
 * 20 and 29 have no drawing line. The banner sub-code of mode 8 uses the same line for both
 * states.
 */
#include "core/regions/tool_hint.h"

#include "core/regions/region_input.h"

namespace {

struct ToolTexts {
    QString name;
    QString idle;
    QString drawing;
};

// The names are the palette's tooltips, which is how the author knows the tools.
ToolTexts textsFor(const ToolState& tools) {
    switch (tools.toolMode) {
        case 0:
        case 4:
            return {QStringLiteral("ポリゴン"), QStringLiteral("クリックで頂点を置く、ドラッグで手描き"),
                    QStringLiteral("クリックで頂点を追加、ダブルクリック・始点・右クリックで閉じる、"
                                   "Backspace で1点戻す、Esc で取消")};
        case 1:
            return {QStringLiteral("丸"), QStringLiteral("中心からドラッグで円を描く"),
                    QStringLiteral("離すと円が決まる")};
        case 2:
            return {QStringLiteral("レクト判定"), QStringLiteral("ドラッグで四角を描く"),
                    QStringLiteral("離すと四角が決まる")};
        case 8:
            if (tools.toolSubCode == RegionInput::BannerSubCode) {
                const QString banner = QStringLiteral("クリックした範囲をバナーに取り込む（Shift・Ctrl で広く）");
                return {QStringLiteral("バナー"), banner, banner};
            }
            return {QStringLiteral("四角"), QStringLiteral("決まった大きさの四角をクリックで置く"),
                    QStringLiteral("クリックで四角を置く")};
        case 20:
            return {QStringLiteral("移動"),
                    QStringLiteral("頂点・辺・選択した領域をドラッグで動かす、領域の内側をクリックで選択"), {}};
        case 29:
            return {QStringLiteral("ポイント移動"), QStringLiteral("頂点をドラッグで動かす、辺を押すと頂点を追加"),
                    {}};
        default:
            return {};
    }
}

}  // namespace

QString toolHint(const ToolState& tools, bool halfDrawn, bool regionSelected) {
    const ToolTexts texts = textsFor(tools);
    // An unlisted mode gets an empty ToolTexts, and its empty name ends the hint here.
    if (texts.name.isEmpty()) return {};
    // The editing tools never begin a shape of their own.
    const bool drawing = halfDrawn && !texts.drawing.isEmpty();
    // The line is the name, a colon, then the text for the current state; the circle tool while
    // dragging, for example, shows its name followed by the release line.
    QString line = texts.name + QStringLiteral(": ") + (drawing ? texts.drawing : texts.idle);
    // The selection keys follow a full-width space and appear only while no shape is being drawn.
    if (regionSelected && !drawing)
        line += QStringLiteral("　選択中: Delete で削除、Ctrl+D で複製、矢印キーで移動");
    return line;
}
