#pragma once

#include "core/formats/button_set_file.h"
#include "ui/shell/tool_window.h"

#include <QImage>

#include <vector>

class QLabel;

// The tool palette "Tool": picture buttons cut out of one sprite picture,
// each under a framed, transparent label that takes the mouse and carries the
// tooltip. Pressing a button chooses the canvas's region tool.
class FormBtnUse : public ToolWindow {
    Q_OBJECT
public:
    FormBtnUse(Shell& shell, QWidget* frame);

    // Starts the palette with a tool set; the program starts it once with
    // "ポイントツール".
    void Start(const QString& toolSetName, int index);
    // Loads button set `BMode` from folder `fpath` (the program's "BtnUse"
    // folder when empty) and lays out its faces and labels.
    int PicBtnSet(QImage& PictTmp, const QString& BMode, const QString& fpath);
    // Changes a button's state: 255 presses it, other values set the state.
    int PicBtnCh(int Index, int BtMode);
    // Paints a button's face for its state.
    void PicBtnDrw(int Index);

    // The mouse went down on label `index`.
    void labelPressed(int index);

    const std::vector<PaletteButton>& buttons() const { return buttons_; }
    QLabel* label(int index) const { return labels_.value(index); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToContents();

    QImage sprite_;
    std::vector<PaletteButton> buttons_;
    QList<QLabel*> labels_;
};
