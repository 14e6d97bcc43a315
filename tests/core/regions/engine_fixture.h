#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/model/work.h"
#include "core/regions/region_input.h"
#include "support/recording_surface.h"

// Shorthands for the events of the tables: press, move and release with a
// button code (left 1, right 2, none 0) and a modifier mask.
inline ToolEvent D(int x, int y, int button = ButtonLeft, int shift = 0) {
    return {MouseAction::Down, button, shift, x, y};
}
inline ToolEvent M(int x, int y, int button = ButtonNone, int shift = 0) {
    return {MouseAction::Move, button, shift, x, y};
}
inline ToolEvent U(int x, int y, int button = ButtonLeft, int shift = 0) {
    return {MouseAction::Up, button, shift, x, y};
}

// An event sent with a given ToolMode.
struct Step {
    int mode;
    ToolEvent event;
};

// The steps that draw and commit a rectangle with the rectangle tool.
inline std::vector<Step> rectangle(int x0, int y0, int x1, int y1) {
    return {{2, D(x0, y0)}, {2, M(x1, y1, ButtonLeft)}, {2, U(x1, y1)}};
}

// A working page with its two timing entries, the engine and a recording surface.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() { resetWorkingPage(work); }

    ToolResult send(int mode, const ToolEvent& event) {
        tools.toolMode = mode;
        return engine.DispatchToolEvent(event, surface);
    }
    void run(const std::vector<Step>& steps) {
        for (const Step& s : steps) send(s.mode, s.event);
    }
    Direction& copy() { return engine.editRegion().currentCopy(); }
    std::vector<Point> copyPoints() {
        const auto p = pointsInUse(copy());
        return {p.begin(), p.end()};
    }
    const Direction& lastDirection() const { return work.workingPage.directions.back(); }
    int directionCount() const { return work.workingPage.directionCount; }

    Work work;
    ToolState tools;
    RegionInput engine{work, tools};
    RecordingSurface surface;
};
