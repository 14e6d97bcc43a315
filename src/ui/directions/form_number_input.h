#pragma once

#include <QDialog>

#include "core/directions/number_asker.h"

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

// The number dialog: a box for a whole number of milliseconds with a unit
// label, a slider that follows it in steps of 50, up-down arrows, OK and
// Cancel. Enter acts as OK and Escape as Cancel.
class FormNumberInput : public QDialog {
    Q_OBJECT
public:
    explicit FormNumberInput(Prompter& prompter, QWidget* parent = nullptr);

    // Fills the dialog for one question.
    void setQuestion(const QString& caption, const QString& prompt, std::int32_t initial,
                     const QString& unit);
    // True once OK closed the dialog with a whole number.
    [[nodiscard]] bool isOK() const { return isOK_; }
    // The box's text as a whole number.
    [[nodiscard]] std::optional<std::int32_t> number() const;
    // Whether the box holds a whole number; says what is wrong when not.
    [[nodiscard]] bool checkNumber();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextChanged(const QString& text);
    void onSliderChanged(int value);
    void setSlider(int value);
    void leaveBox();
    void step(int direction);
    void onOk();

    Prompter& prompter_;
    QLabel* label1_;
    QSlider* slider1_;
    QLineEdit* text1_;
    QToolButton* up_;
    QToolButton* down_;
    QLabel* label2_;
    QPushButton* command1_;
    QPushButton* command2_;
    bool isOK_ = false;
    bool settingSlider_ = false;
};

// Keeps a dialog where the user last left it: the window layout store.
class DialogPlacement {
public:
    virtual ~DialogPlacement() = default;
    // When the dialog opens: brings the store up to date and places the dialog.
    virtual void place(QWidget& dialog) = 0;
    // When it closes: takes its position into the store and writes it.
    virtual void remember(QWidget& dialog) = 0;
};

// askNumber shown as the number dialog, modal over `parent`.
class QtNumberAsker : public NumberAsker {
public:
    QtNumberAsker(Prompter& prompter, QWidget* parent, DialogPlacement* placement = nullptr)
        : prompter_(prompter), parent_(parent), placement_(placement) {}

    std::optional<std::int32_t> askNumber(const QString& caption, const QString& prompt, std::int32_t initial,
                                          const QString& unit) override;

private:
    Prompter& prompter_;
    QWidget* parent_;
    DialogPlacement* placement_;
};
