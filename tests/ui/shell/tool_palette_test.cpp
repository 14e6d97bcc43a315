/*
 * Checks the tool palette window built from the definition file under BtnUse. One test uses the
 * shipped set's six buttons and the tool mode each one selects. Others write their own four-button
 * set over a three-colour sprite to see group, independent and disabled behaviour, drawn faces and
 * window size. The last tests cover a missing definition and a damaged one. Button states are read
 * as 0 up, 1 down and 2 for the disabled button.
 */
#include "ui/shell/shell_fixture.h"

#include "core/formats/cp932.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>

namespace {

using ToolPaletteWindow = ShellFixture;

// A definition (naming its picture the Windows way) with an independent button, a disabled button and two grouped
// buttons, over a sprite whose faces are plain colours: up red, down green,
// disabled blue.
QByteArray testDefinition() {
    // The header is five lines, then the picture path, the row count and four rows. A row's fifth
    // to eighth numbers are the label's width, height, left and top: d's "30,20,70,40" becomes the
    // label geometry (70, 40, 30, 20).
    return "test set\r\n\r\n\r\n\r\n\r\nart\\faces.bmp\r\n4\r\n"
           "\"a\",\"丸\",0,1,20,20,10,10,0,0,20,0,40,0\r\n"
           "\"b\",\"四角\",0,1,20,20,40,10,0,0,20,0,40,0\r\n"
           "\"c\",\"独立\",0,0,20,20,70,10,0,0,20,0,40,0\r\n"
           "\"d\",\"移動\",2,1,30,20,70,40,0,0,20,0,40,0\r\n";
}

// The sprite is 60 by 20, with columns 0 to 19 red, 20 to 39 green and 40 to 59 blue. It is saved
// under BtnUse/art to match the path in the definition, which is encoded in code page 932.
void writeTestSet(const TempDir& dir) {
    QImage sprite(60, 20, QImage::Format_RGB32);
    sprite.fill(Qt::red);
    for (int x = 20; x < 40; ++x)
        for (int y = 0; y < 20; ++y) sprite.setPixel(x, y, qRgb(0, 255, 0));
    for (int x = 40; x < 60; ++x)
        for (int y = 0; y < 20; ++y) sprite.setPixel(x, y, qRgb(0, 0, 255));
    QDir().mkpath(dir.file("BtnUse/art"));
    sprite.save(dir.file("BtnUse/art/faces.bmp"), "BMP");
    dir.write("BtnUse/tool.TXT", *cp932::encode(QString::fromUtf8(testDefinition())));
}

std::vector<int> states(const FormBtnUse* palette) {
    std::vector<int> s;
    for (const PaletteButton& b : palette->buttons()) s.push_back(b.state);
    return s;
}

QRgb faceColour(FormBtnUse* palette, int index) {
    // Samples the centre of the button's label in a grab of the palette, so that the face is
    // checked as it is drawn.
    const QImage shot = palette->grab().toImage();
    const PaletteButton& b = palette->buttons()[static_cast<std::size_t>(index)];
    return shot.pixel(b.left + b.width / 2, b.top + b.height / 2);
}

void press(FormBtnUse* palette, int index) {
    // The press lands at (5, 5) inside the label, which holds for every button here.
    QTest::mousePress(palette->label(index), Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(ToolPaletteWindow, ShippedSetStartsWithTheRectangleToolDown) {
    start();
    FormBtnUse* palette = shell->palette();
    ASSERT_EQ(palette->buttons().size(), 6u);
    QStringList tips;
    for (int i = 0; i < 6; ++i) tips << palette->label(i)->toolTip();
    EXPECT_EQ(tips, QStringList({"レクト判定", "四角", "丸", "ポリゴン", "ポイント移動", "移動"}));
    EXPECT_EQ(states(palette), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    // Pairs of button index and expected tool mode. Index 0 comes last and returns the mode to 2,
    // with enclose enabled only then.
    const std::pair<int, int> modes[] = {{1, 8}, {2, 1}, {3, 0}, {4, 29}, {5, 20}, {0, 2}};
    for (const auto& [index, mode] : modes) {
        press(palette, index);
        EXPECT_EQ(session().tools().toolMode, mode) << index;
        EXPECT_EQ(panelAction("mnuEdit_enclose")->isEnabled(), mode == 2) << index;
    }
}

TEST_F(ToolPaletteWindow, GroupIndependentAndDisabledButtons) {
    writeTestSet(dir);
    start();
    FormBtnUse* palette = shell->palette();
    ASSERT_EQ(palette->buttons().size(), 4u);
    EXPECT_EQ(faceColour(palette, 0), qRgb(255, 0, 0));
    EXPECT_EQ(faceColour(palette, 3), qRgb(0, 0, 255));

    press(palette, 1);
    // Pressing b puts it down and a up, while c stays up and d stays disabled.
    EXPECT_EQ(states(palette), (std::vector<int>{0, 1, 0, 2}));
    EXPECT_EQ(faceColour(palette, 1), qRgb(0, 255, 0));
    press(palette, 0);
    press(palette, 0);  // a grouped button that is down stays down
    EXPECT_EQ(states(palette), (std::vector<int>{1, 0, 0, 2}));
    EXPECT_EQ(session().tools().toolMode, 1);

    // The independent button toggles; each press sets its tool code (0).
    session().setTool(session().tools().toolMode, 55);
    press(palette, 2);
    EXPECT_EQ(states(palette), (std::vector<int>{1, 0, 1, 2}));
    EXPECT_EQ(session().tools().toolMode, 0);
    EXPECT_EQ(session().tools().toolSubCode, 0);
    // A second press lifts c again and still sets mode 0, though the mode was changed to 9 in
    // between.
    session().setTool(9);
    press(palette, 2);
    EXPECT_EQ(states(palette), (std::vector<int>{1, 0, 0, 2}));
    EXPECT_EQ(session().tools().toolMode, 0);

    // The disabled button ignores presses and keeps its face.
    session().setTool(9);
    press(palette, 3);
    EXPECT_EQ(session().tools().toolMode, 9);
    EXPECT_EQ(states(palette), (std::vector<int>{1, 0, 0, 2}));
    EXPECT_EQ(faceColour(palette, 3), qRgb(0, 0, 255));
}

TEST_F(ToolPaletteWindow, FitsItselfWithEqualMargins) {
    writeTestSet(dir);
    start();
    // Labels span (10, 10) to (100, 60): 10 pixels of margin on every side.
    EXPECT_EQ(shell->palette()->size(), QSize(110, 70));
    // The last button's label sits where its row puts it, and gives the far corner (100, 60).
    EXPECT_EQ(shell->palette()->label(3)->geometry(), QRect(70, 40, 30, 20));
}

TEST_F(ToolPaletteWindow, WithoutDefinitionFileItIsEmptyAndTheToolIsStillTheRectangle) {
    QFile::remove(dir.file("BtnUse/tool.TXT"));
    start();
    EXPECT_TRUE(shell->palette()->buttons().empty());
    EXPECT_EQ(shell->palette()->size(), QSize(13, 13));
    EXPECT_EQ(session().tools().toolMode, 2);
    // A missing file shows no message, unlike a damaged one.
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ToolPaletteWindow, DamagedDefinitionIsReportedAndStartUpGoesOn) {
    // The row count says three, but only one short row follows.
    programFile("BtnUse/tool.TXT", "1\r\n2\r\n3\r\n4\r\n5\r\ntool.bmp\r\n3\r\n\"a\",\"b\",0,1\r\n");
    start();
    EXPECT_TRUE(shell->palette()->buttons().empty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith("ツールボタンの定義を読み込めません"));
    EXPECT_EQ(session().tools().toolMode, 2);
    EXPECT_TRUE(shell->palette()->isVisible());
}

}  // namespace
