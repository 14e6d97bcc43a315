#include "core/regions/tool_hint.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolHint, NamesTheToolAndWhatTheNextClickDoes) {
    const QString selectionKeys = QStringLiteral("Delete で削除、Ctrl+D で複製、矢印キーで移動");
    const struct {
        int mode;
        int subCode;
        bool halfDrawn;
        bool selected;
        const char* starts;   // name and the first words of the hint
        const char* mentions;  // a further part the line must hold
        bool keys;            // the selection's keys are offered
    } cases[] = {
        {0, 0, false, false, "ポリゴン: クリックで頂点を置く", "ドラッグで手描き", false},
        {0, 0, true, false, "ポリゴン: クリックで頂点を追加", "Backspace で1点戻す、Esc で取消", false},
        // While a shape is half drawn the keys act on it, not on the selection.
        {0, 0, true, true, "ポリゴン: クリックで頂点を追加", "右クリックで閉じる", false},
        {0, 0, false, true, "ポリゴン: クリックで頂点を置く", "", true},
        {4, 0, false, false, "ポリゴン: クリックで頂点を置く", "", false},
        {1, 0, false, false, "丸: 中心からドラッグ", "", false},
        {1, 0, true, false, "丸: 離すと円が決まる", "", false},
        {2, 0, false, false, "レクト判定: ドラッグで四角を描く", "", false},
        {2, 0, true, false, "レクト判定: 離すと四角が決まる", "", false},
        {2, 0, false, true, "レクト判定: ドラッグで四角を描く", "", true},
        {8, 0, false, false, "四角: 決まった大きさの四角", "", false},
        {8, 55, true, false, "バナー: クリックした範囲をバナーに取り込む", "", false},
        {20, 0, false, false, "移動: 頂点・辺・選択した領域をドラッグ", "クリックで選択", false},
        // The editing tools begin no shape: a left-over entry changes nothing.
        {20, 0, true, true, "移動: 頂点・辺・選択した領域をドラッグ", "", true},
        {29, 0, false, false, "ポイント移動: 頂点をドラッグ", "辺を押すと頂点を追加", false},
        {29, 0, false, true, "ポイント移動: 頂点をドラッグ", "", true},
    };
    for (const auto& c : cases) {
        const QString line = toolHint(ToolState{c.mode, c.subCode}, c.halfDrawn, c.selected);
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(line.startsWith(QString::fromUtf8(c.starts)));
        if (*c.mentions) {
            EXPECT_TRUE(line.contains(QString::fromUtf8(c.mentions)));
        }
        EXPECT_EQ(line.contains(selectionKeys), c.keys);
        EXPECT_FALSE(line.contains('\n'));
    }
}

TEST(ToolHint, ACodeWithoutAToolHasNoHint) {
    EXPECT_TRUE(toolHint(ToolState{7, 0}, false, true).isEmpty());
}

TEST(ToolHint, HalfDrawnOnlyWhileAnOpenEntryHoldsPoints) {
    EditRegion region;
    EXPECT_FALSE(regionHalfDrawn(region)) << "no entry begun";
    region.toolName = QStringLiteral("ポリゴン入力(ドラッグ)");
    EXPECT_FALSE(regionHalfDrawn(region)) << "begun, no point yet";
    appendPoint(region.currentCopy(), {10, 10});
    EXPECT_TRUE(regionHalfDrawn(region));
    region.finished = -1;
    EXPECT_FALSE(regionHalfDrawn(region)) << "committed";

    EditRegion circle;
    circle.toolName = QStringLiteral("円入力(ドラッグ)");
    circle.shape = ShapeCircle;
    circle.currentCopy().points = std::vector<Point>{{50, 50}};
    circle.currentCopy().pointCount = -20;  // a radius of 20 being dragged
    EXPECT_TRUE(regionHalfDrawn(circle));

    EditRegion edited;  // an editing tool's copy carries no tool name
    appendPoint(edited.currentCopy(), {1, 1});
    EXPECT_FALSE(regionHalfDrawn(edited));
    edited.toolName = QStringLiteral("四角入力(ドラッグ)");
    edited.current = 3;  // past the copies: nothing to read
    EXPECT_FALSE(regionHalfDrawn(edited));
}

}  // namespace
