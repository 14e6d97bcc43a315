/*
 * A modal dialog that asks for one whole number through a text box, a slider and two arrow
 * buttons, all kept in step by the rules in number_input. Typed text moves the slider, and the
 * user's slider moves rewrite the text. The settingSlider_ flag stops a slider move made in code
 * from writing back into the box. Leaving the box, or pressing OK, tidies the text through
 * leaveBox, and OK then checks it before closing. QtNumberAsker builds a fresh dialog for each
 * question, calls setQuestion before exec, and after exec reads isOK and then number.
 */
#include "ui/directions/form_number_input.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QValidator>

#include "core/directions/number_input.h"
#include "core/prompter.h"
#include "ui/directions/list_font.h"

namespace {

// Refuses every edit that the box's typing rule does not keep, so a refused
// text is never shown; the caret stays where it was.
class TypedNumberValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Each edit arrives as the whole new text; the caret position is ignored, and anything but
    // Acceptable makes the line edit drop the edit.
    State validate(QString& input, int&) const override {
        return number_input::acceptsTypedText(input) ? Acceptable : Invalid;
    }
};

// Sets the object name and fixed geometry, then returns the same pointer, so each widget can be
// made and placed inside the constructor's initializer list.
template <typename W>
W* placed(W* widget, const char* name, QRect geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace

FormNumberInput::FormNumberInput(Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      prompter_(prompter),
      label1_(placed(new QLabel(this), "Label1", {5, 9, 403, 16})),
      slider1_(placed(new QSlider(Qt::Horizontal, this), "Slider1", {0, 30, 411, 29})),
      text1_(placed(new QLineEdit(this), "Text1", {13, 66, 109, 30})),
      up_(placed(new QToolButton(this), "UpDown1Up", {122, 66, 15, 15})),
      down_(placed(new QToolButton(this), "UpDown1Down", {122, 81, 15, 15})),
      label2_(placed(new QLabel(this), "Label2", {142, 66, 128, 30})),
      command1_(placed(new QPushButton(QStringLiteral("OK"), this), "Command1", {281, 67, 62, 31})),
      command2_(placed(new QPushButton(QStringLiteral("Cancel"), this), "Command2", {354, 67, 57, 31})) {
    setObjectName(QStringLiteral("FormNumberInput"));
    setModal(true);
    // The fixed 420 x 106 client area holds the placed widgets; the rightmost, Cancel, ends at 354
    // + 57 = 411.
    setFixedSize(420, 106);

    slider1_->setRange(0, number_input::kSliderMaximum);
    slider1_->setSingleStep(number_input::kSliderStep);
    // Paging and ticks both use 1000, while the single step comes from number_input.
    slider1_->setPageStep(1000);
    slider1_->setTickPosition(QSlider::TicksBelow);
    slider1_->setTickInterval(1000);
    text1_->setFont(listFont(15.75));
    // The validator is parented to the box, so it is deleted with it.
    text1_->setValidator(new TypedNumberValidator(text1_));
    // The filter lets a focus-out on the box reach leaveBox in eventFilter.
    text1_->installEventFilter(this);
    label2_->setFont(listFont(15.75));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAutoRepeat(true);
    down_->setAutoRepeat(true);
    command1_->setDefault(true);

    connect(text1_, &QLineEdit::textChanged, this, &FormNumberInput::onTextChanged);
    connect(slider1_, &QSlider::valueChanged, this, &FormNumberInput::onSliderChanged);
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    connect(command1_, &QPushButton::clicked, this, &FormNumberInput::onOk);
    connect(command2_, &QPushButton::clicked, this, &QDialog::reject);
}

void FormNumberInput::setQuestion(const QString& caption, const QString& prompt, std::int32_t initial,
                                  const QString& unit) {
    // Setting the text fires onTextChanged, which may already move the slider; setSlider then
    // places it on the initial value either way.
    text1_->setText(QString::number(initial));
    setWindowTitle(caption);
    label1_->setText(prompt);
    setSlider(initial);
    label2_->setText(unit);
    // Selecting all means the first keystroke replaces the initial value.
    text1_->selectAll();
    text1_->setFocus();
}

std::optional<std::int32_t> FormNumberInput::number() const {
    return number_input::wholeValue(text1_->text());
}

void FormNumberInput::setSlider(int value) {
    // valueChanged is delivered synchronously to onSliderChanged, which sees this flag and leaves
    // the box alone; the flag is cleared only after setValue returns.
    settingSlider_ = true;
    slider1_->setValue(value);
    settingSlider_ = false;
}

void FormNumberInput::onTextChanged(const QString& text) {
    // Text that sliderForTypedText cannot map leaves the slider where it was.
    if (const std::optional<std::int32_t> v = number_input::sliderForTypedText(text)) setSlider(*v);
}

void FormNumberInput::onSliderChanged(int value) {
    // Only the user's own moves write the box; values set here do not.
    if (settingSlider_) return;
    text1_->setText(QString::number(number_input::sliderPosition(value)));
}

void FormNumberInput::leaveBox() {
    // The text is written back only when it differs, so an unchanged box fires no textChanged.
    const number_input::FocusOut out = number_input::leaveBox(text1_->text());
    if (out.slider) setSlider(*out.slider);
    if (out.text != text1_->text()) text1_->setText(out.text);
}

void FormNumberInput::step(int direction) {
    const QString text = number_input::stepText(text1_->text(), direction);
    // A stepped text that the typing rule refuses leaves the box unchanged.
    if (number_input::acceptsTypedText(text)) text1_->setText(text);
}

bool FormNumberInput::eventFilter(QObject* watched, QEvent* event) {
    // The event still goes on to the base class, so the box loses focus as usual.
    if (watched == text1_ && event->type() == QEvent::FocusOut) leaveBox();
    return QDialog::eventFilter(watched, event);
}

bool FormNumberInput::checkNumber() {
    const number_input::Check check = number_input::checkNumber(text1_->text());
    if (check == number_input::Check::Ok) return true;
    // Without a title of its own the box carries the program's name.
    prompter_.message(number_input::checkMessage(check), Prompter::Buttons::Ok, Prompter::Icon::Critical);
    return false;
}

void FormNumberInput::onOk() {
    // Enter leaves the focus in the box: take the value as leaving it would.
    leaveBox();
    if (!checkNumber()) return;
    isOK_ = true;
    accept();
}

std::optional<std::int32_t> QtNumberAsker::askNumber(const QString& caption, const QString& prompt,
                                                     std::int32_t initial, const QString& unit) {
    // The dialog lives on the stack for one question and is destroyed when askNumber returns.
    FormNumberInput dialog(prompter_, parent_);
    dialog.setQuestion(caption, prompt, initial, unit);
    // The placement is optional; when present it places the dialog before exec and remembers its
    // position after exec, whether the dialog was accepted or cancelled.
    if (placement_) placement_->place(dialog);
    dialog.exec();
    if (placement_) placement_->remember(dialog);
    // Cancel, Escape or the close box leave isOK_ false; after OK the box text is parsed again by
    // number().
    if (!dialog.isOK()) return std::nullopt;
    return dialog.number();
}
