/*
 * Holds the palette's logic without touching widgets: button states with radio-style groups, the
 * mapping from a button's tooltip to a ToolMode, and the client size that wraps the visible
 * labels. Callers repaint the indexes that changeButtonState returns.
 */
#include "core/regions/tool_palette.h"

#include "core/formats/form_layout.h"

#include <algorithm>
#include <cmath>

std::vector<int> changeButtonState(std::vector<PaletteButton>& buttons, int index, int btMode) {
    // An index out of range changes nothing and asks for no repaint.
    if (index < 0 || static_cast<std::size_t>(index) >= buttons.size()) return {};
    PaletteButton& pressed = buttons[static_cast<std::size_t>(index)];
    if (btMode != paletteButtonPress) pressed.state = btMode;
    else if (pressed.group == 0) pressed.state = pressed.state == PaletteButton::Up ? PaletteButton::Down
                                                                                   : PaletteButton::Up;
    else if (pressed.state == PaletteButton::Up) pressed.state = PaletteButton::Down;

    std::vector<int> repaint{index};
    // An independent button, or a button set to Disabled, leaves the other buttons alone.
    if (pressed.group == 0 || btMode == PaletteButton::Disabled) return repaint;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        PaletteButton& other = buttons[i];
        if (static_cast<int>(i) == index || other.group != pressed.group) continue;
        if (other.state == PaletteButton::Disabled) continue;
        other.state = PaletteButton::Up;
        repaint.push_back(static_cast<int>(i));
    }
    return repaint;
}

int toolModeForTip(const QString& tipText) {
    if (tipText == QStringLiteral("レクト判定")) return 2;
    if (tipText == QStringLiteral("四角")) return 8;
    if (tipText == QStringLiteral("丸")) return 1;
    if (tipText == QStringLiteral("ポイント移動")) return 29;
    if (tipText == QStringLiteral("移動")) return 20;
    // Any unlisted tooltip, the polygon's included, maps to mode 0.
    return 0;
}

bool toolEnablesEnclose(int toolMode) { return toolMode == toolModeForTip(QStringLiteral("レクト判定")); }

QSize paletteClientSize(const std::vector<QRect>& visibleLabels) {
    // Measured in twips as earlier versions did, so the 200-twip cap on the
    // margin holds exactly.
    constexpr int marginCap = 200;
    // left and top start at the cap and can only shrink, which keeps the margin at or below 200
    // twips; right and bottom track the far edges.
    int right = 0, bottom = 0, left = marginCap, top = marginCap;
    for (const QRect& r : visibleLabels) {
        right = std::max(right, (r.x() + r.width()) * twipsPerPixel);
        bottom = std::max(bottom, (r.y() + r.height()) * twipsPerPixel);
        left = std::min(left, r.x() * twipsPerPixel);
        top = std::min(top, r.y() * twipsPerPixel);
    }
    const auto pixels = [](int twips) { return static_cast<int>(std::lround(double(twips) / twipsPerPixel)); };
    // The far edge plus the near margin gives the size; labels spanning x 10 to 100 pixels give a
    // width of 110, repeating the 10-pixel margin on the right.
    return {pixels(right + left), pixels(bottom + top)};
}
