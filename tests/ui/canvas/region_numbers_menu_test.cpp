#include <QSettings>

#include "../shell/shell_fixture.h"
#include "core/ftp/publish_settings.h"
#include "core/geometry/outline.h"
#include "support/jpeg_files.h"
#include "ui/canvas/work_canvas.h"
#include "ui/shell/canvas_wiring.h"

namespace {

// The canvas of the running program over a white page with two regions
// around a stop time, and the menu entry "表示" > "領域の番号".
class RegionNumbersMenu : public ShellFixture {
protected:
    void attach() {
        canvas = attachWorkCanvas(*shell);
        canvas->SetPicLoad(writeJpeg(dir.file("page.jpg"), 400, 300), 0);
        editEntries([](WorkingPage& page) {
            page.directions = {Direction::region(RectToPolygon({20, 20}, {150, 120})),
                               Direction::timing(KindStopTime, 1000),
                               Direction::region(RectToPolygon({200, 150}, {380, 280}))};
            page.directionCount = 3;
        });
    }
    // How many pixels of a region's corner are badge blue: its number's ground.
    int badgePixels(QPoint corner) const {
        const QImage area = canvas->surface().persistentArea(QRect(corner + QPoint(4, 4), QSize(12, 12)));
        int blue = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) {
                const QColor c = area.pixelColor(x, y);
                blue += c.blue() > 120 && c.red() < 60 && c.green() < 60;
            }
        return blue;
    }
    QAction* entry() const { return panelAction(QStringLiteral("mnuView_regionNumbers")); }

    WorkCanvas* canvas = nullptr;
};

TEST_F(RegionNumbersMenu, NumbersShowUntilTurnedOffAndStayOffAtTheNextStart) {
    start();
    attach();
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(entry()->text(), "領域の番号");
    EXPECT_TRUE(entry()->isCheckable());
    EXPECT_TRUE(entry()->isChecked());
    EXPECT_GT(badgePixels({20, 20}), 40);
    EXPECT_GT(badgePixels({200, 150}), 40);
    EXPECT_EQ(badgePixels({300, 20}), 0);  // no region there

    entry()->trigger();
    EXPECT_FALSE(canvas->showsRegionNumbers());
    EXPECT_EQ(badgePixels({20, 20}), 0);
    EXPECT_EQ(badgePixels({200, 150}), 0);
    const QSettings kept(userSettingsFile(state->program), QSettings::IniFormat);
    ASSERT_TRUE(kept.contains("view/regionNumbers"));
    EXPECT_FALSE(kept.value("view/regionNumbers").toBool());

    // The next start keeps the author's choice.
    shell.reset();
    start();
    attach();
    EXPECT_FALSE(entry()->isChecked());
    EXPECT_EQ(badgePixels({20, 20}), 0);
    entry()->trigger();
    EXPECT_GT(badgePixels({20, 20}), 40);
}

}  // namespace
