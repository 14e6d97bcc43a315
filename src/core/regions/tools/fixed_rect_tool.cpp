/*
 * Places a rectangle of fixed size centred on the pointer, held as two opposite corners in the
 * current copy with the box shape. Pointer moves reposition it. A left press on a shown rectangle
 * turns it into a closed outline and commits it. A left press with none shown, or with finished at
 * -1, places the larger press-size rectangle, and a right press clears the corners.
 */
#include "core/regions/tools/fixed_rect_tool.h"

#include "core/geometry/rounding.h"

namespace {

constexpr int BannerSubCode = 55;

}  // namespace

void FixedRectTool::place(ToolContext& c, const ToolEvent& e, bool press) {
    // Banner case: the halves 40 × 30 are scaled by one factor, so the 4 : 3 ratio holds; with
    // e.shift at 1 the factor is 1.5 and the halves round to 60 and 45.
    if (c.toolSubCode() == BannerSubCode) {
        const double factor = 1.0 + e.shift * 0.5;
        fixedHalfWidth = roundHalfEven(40 * factor);
        fixedHalfHeight = roundHalfEven(30 * factor);
    } else if (press) {
        fixedHalfWidth = 320;
        fixedHalfHeight = 200;
    } else {
        fixedHalfWidth = 120;
        fixedHalfHeight = 100;
    }
    // Both corners come from the halves: a move to (500, 300) outside the banner case gives (380,
    // 200) and (620, 400).
    setPoints(c.copy(),
              {{e.x - fixedHalfWidth, e.y - fixedHalfHeight}, {e.x + fixedHalfWidth, e.y + fixedHalfHeight}});
}

ToolResult FixedRectTool::handle(const ToolEvent& e, ToolContext& c) {
    c.BeginRegion(name);
    EditRegion& region = c.region();
    region.shape = ShapeBox;
    Direction& copy = c.copy();
    const bool hasRect = copy.pointCount != 0;
    switch (e.action) {
        case MouseAction::Down:
            if (e.button == ButtonLeft) {
                // A finished value other than -1 means a rectangle already follows the pointer;
                // the press then swaps its two corners for the closed outline from RegionOutline
                // before committing.
                if (hasRect && region.finished != -1) {
                    c.redOutline();
                    setPoints(copy, c.RegionOutline());
                    region.shape = ShapeClosed;
                    c.commit();
                } else {
                    place(c, e, true);
                    c.erase();
                    c.redOutline();
                }
                return ToolResult::Handled;
            }
            if (e.button == ButtonRight) {
                if (!hasRect) return ToolResult::Declined;
                copy.pointCount = 0;
                return ToolResult::Handled;
            }
            return ToolResult::Handled;
        case MouseAction::Move:
            if (e.button != ButtonNone) return ToolResult::Declined;
            place(c, e, false);
            c.erase();
            // Marks the region as unfinished, which lets the next left press commit it.
            region.finished = 0;
            c.redOutline();
            return ToolResult::Handled;
        case MouseAction::Up:
            return ToolResult::Handled;
    }
    return ToolResult::Handled;
}
