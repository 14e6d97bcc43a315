#include "core/regions/tool_palette.h"

#include <gtest/gtest.h>

namespace {

PaletteButton button(int group, int state, const char* tip = "") {
    PaletteButton b;
    b.group = group;
    b.state = state;
    b.tipText = QString::fromUtf8(tip);
    return b;
}

std::vector<int> states(const std::vector<PaletteButton>& buttons) {
    std::vector<int> s;
    for (const PaletteButton& b : buttons) s.push_back(b.state);
    return s;
}

TEST(ToolPalette, GroupedPressRaisesTheOthersAndStaysDown) {
    // Group 1: buttons 0..3 (3 disabled); group 2: button 4; independent: 5.
    std::vector<PaletteButton> b = {button(1, 1), button(1, 0), button(1, 0), button(1, 2), button(2, 1),
                                    button(0, 0)};
    EXPECT_EQ(changeButtonState(b, 2, paletteButtonPress), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(states(b), (std::vector<int>{0, 0, 1, 2, 1, 0}));
    changeButtonState(b, 2, paletteButtonPress);
    EXPECT_EQ(states(b), (std::vector<int>{0, 0, 1, 2, 1, 0}));
}

TEST(ToolPalette, IndependentButtonToggles) {
    std::vector<PaletteButton> b = {button(0, 0), button(0, 1)};
    EXPECT_EQ(changeButtonState(b, 0, paletteButtonPress), std::vector<int>{0});
    EXPECT_EQ(states(b), (std::vector<int>{1, 1}));
    changeButtonState(b, 0, paletteButtonPress);
    EXPECT_EQ(states(b), (std::vector<int>{0, 1}));
}

TEST(ToolPalette, SettingAStateDirectly) {
    std::vector<PaletteButton> b = {button(1, 0), button(1, 1), button(1, 0)};
    // Disabling a grouped button leaves the rest of its group alone.
    EXPECT_EQ(changeButtonState(b, 0, PaletteButton::Disabled), std::vector<int>{0});
    EXPECT_EQ(states(b), (std::vector<int>{2, 1, 0}));
    // Setting one down raises the others, but a disabled one stays disabled.
    changeButtonState(b, 2, PaletteButton::Down);
    EXPECT_EQ(states(b), (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(changeButtonState(b, 7, paletteButtonPress).empty());
}

TEST(ToolPalette, ToolModeByTooltip) {
    const std::pair<const char*, int> table[] = {
        {"レクト判定", 2}, {"四角", 8}, {"丸", 1}, {"ポイント移動", 29}, {"移動", 20},
        {"自由多角形", 0}, {"", 0}, {"四角 ", 0},
    };
    for (const auto& [tip, mode] : table) EXPECT_EQ(toolModeForTip(QString::fromUtf8(tip)), mode) << tip;
    EXPECT_TRUE(toolEnablesEnclose(toolModeForTip(QStringLiteral("レクト判定"))));
    EXPECT_FALSE(toolEnablesEnclose(toolModeForTip(QStringLiteral("四角"))));
}

TEST(ToolPalette, FitLeavesTheSameMarginOnEverySide) {
    // Labels spanning (10, 10) to (100, 60): 10 px margin left and top, so
    // 10 px right and bottom too.
    EXPECT_EQ(paletteClientSize({QRect(10, 10, 40, 20), QRect(60, 30, 40, 30)}), QSize(110, 70));
    // The margin is never more than 200 twips (13.3 px).
    EXPECT_EQ(paletteClientSize({QRect(30, 40, 20, 20)}), QSize(63, 73));
    // No labels: an empty 200 x 200 twip area.
    EXPECT_EQ(paletteClientSize({}), QSize(13, 13));
}

}  // namespace
