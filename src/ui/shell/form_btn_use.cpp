/*
 * Builds the tool palette from a button set file. PicBtnSet reads the definition and its sprite,
 * keeps the buttons and gives each one a framed label, reusing labels made earlier. paintEvent
 * draws every button's face straight from the sprite, at the sprite corner chosen by the button's
 * state. A left press on a label reaches eventFilter, which changes the button states through
 * PicBtnCh and switches the session's tool to the one the label's tooltip names. PicBtnDrw only
 * marks a button's rectangle for repainting; the drawing happens in paintEvent.
 */
#include "ui/shell/form_btn_use.h"

#include "core/prompter.h"
#include "core/regions/tool_palette.h"
#include "ui/shell/form_bt.h"
#include "ui/shell/sharp_bitmap.h"
#include "ui/shell/shell.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

FormBtnUse::FormBtnUse(Shell& shell, QWidget* frame)
    : ToolWindow(shell, frame, QStringLiteral("FormBtnUse"), QStringLiteral("Tool"),
                 Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {}

void FormBtnUse::Start(const QString& toolSetName, int) {
    setProperty("toolSet", toolSetName);
    setWindowTitle(QStringLiteral("Tool"));
    // Fitted to its buttons before it shows: resized once shown, before the
    // window manager has framed it, it would be moved a title bar up.
    PicBtnSet(sprite_, QStringLiteral("tool"), QString());
    setVisible(true);
    shell_.session().setTool(2);
    shell_.controlPanel()->MenuView_Add(QStringLiteral("ツール"), objectName());
}

int FormBtnUse::PicBtnSet(QImage& PictTmp, const QString& BMode, const QString& fpath) {
    // An empty fpath falls back to the shipped "BtnUse" folder, and the definition is BMode plus
    // ".TXT" there, so "tool" reads tool.TXT.
    const QString folder = fpath.isEmpty() ? shell_.state().program.shippedFile(QStringLiteral("BtnUse")) : fpath;
    const QString definition = QDir(folder).filePath(BMode + QStringLiteral(".TXT"));
    QFile file(definition);
    // A file that cannot be opened shows no message, and the buttons already held are laid out
    // again.
    if (file.open(QIODevice::ReadOnly)) {
        const std::optional<ButtonSet> set = readButtonSet(file.readAll());
        // Files made on Windows name the picture with backslashes.
        const QString sprite = set ? QString(set->spriteFile).replace(u'\\', u'/') : QString();
        const QImage picture = set ? QImage(QDir(folder).filePath(sprite)) : QImage();
        // The set and its picture must both load before either replaces anything: on any failure
        // the old sprite and buttons stay, and the message names the definition file.
        if (set && !picture.isNull()) {
            PictTmp = picture;
            buttons_ = set->buttons;
        } else {
            shell_.prompter().message(QStringLiteral("ツールボタンの定義を読み込めません") + u'\r' + u'\r' + definition,
                                      Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        }
    }
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        // A label is created only when there are more buttons than labels, so label i always
        // serves button i.
        if (i >= labels_.size()) {
            auto* label = new QLabel(this);
            label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
            label->setFrameShape(QFrame::Box);
            label->setLineWidth(1);
            // The palette filters the label's events, so a press reaches eventFilter, which finds
            // the button by the label's place in labels_.
            label->installEventFilter(this);
            labels_ << label;
        }
        const PaletteButton& b = buttons_[static_cast<std::size_t>(i)];
        labels_[i]->setGeometry(b.left, b.top, b.width, b.height);
        labels_[i]->setToolTip(b.tipText);
        labels_[i]->show();
        PicBtnDrw(i);
    }
    fitToContents();
    return 0;
}

int FormBtnUse::PicBtnCh(int Index, int BtMode) {
    // Only the indexes that changeButtonState returns are repainted, then the palette is refitted.
    for (const int i : changeButtonState(buttons_, Index, BtMode)) PicBtnDrw(i);
    fitToContents();
    return 0;
}

void FormBtnUse::PicBtnDrw(int Index) {
    // An index outside the buttons is ignored.
    if (Index < 0 || Index >= static_cast<int>(buttons_.size())) return;
    const PaletteButton& b = buttons_[static_cast<std::size_t>(Index)];
    // Only this rectangle is invalidated; paintEvent walks every button, but Qt clips its painting
    // to the updated region.
    update(b.left, b.top, b.width, b.height);
}

void FormBtnUse::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    for (const PaletteButton& b : buttons_) {
        QPoint corner;
        switch (b.state) {
        case PaletteButton::Up: corner = {b.upX, b.upY}; break;
        case PaletteButton::Down: corner = {b.downX, b.downY}; break;
        case PaletteButton::Disabled: corner = {b.disabledX, b.disabledY}; break;
        // A button in any other state draws no face.
        default: continue;
        }
        // Each face is enlarged on its own: its neighbours in the sprite never
        // bleed in at a fractional scale. A face reaching past the sprite
        // shows only its part on it.
        const QRect face = QRect(corner, QSize(b.width, b.height)) & sprite_.rect();
        if (face.isEmpty()) continue;
        // Shifting by face.topLeft() - corner keeps a clipped face in place: a face at corner (60,
        // 0) cut to start at (64, 0) draws 4 pixels right of the button's left edge.
        painter.drawImage(QPoint(b.left, b.top) + face.topLeft() - corner, sharpBitmap(sprite_.copy(face), ratio));
    }
}

bool FormBtnUse::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Objects that are not palette labels give -1 and go on to the base filter.
        const int index = labels_.indexOf(static_cast<QLabel*>(watched));
        if (index >= 0) {
            labelPressed(index);
            // Returning true consumes the press, so the label itself never receives it.
            return true;
        }
    }
    return ToolWindow::eventFilter(watched, event);
}

void FormBtnUse::labelPressed(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
    // Presses on a disabled button change nothing and keep the current tool.
    if (buttons_[static_cast<std::size_t>(index)].state == PaletteButton::Disabled) return;
    PicBtnCh(index, paletteButtonPress);
    // The control panel follows the tool: "全て囲む" goes with the rectangle tool.
    shell_.session().setTool(toolModeForTip(labels_[index]->toolTip()));
}

void FormBtnUse::fitToContents() {
    std::vector<QRect> visible;
    // Only shown labels count, and the fixed size keeps the user from resizing the palette.
    for (const QLabel* label : labels_)
        if (!label->isHidden()) visible.push_back(label->geometry());
    setFixedSize(paletteClientSize(visible));
}
