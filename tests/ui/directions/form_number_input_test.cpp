/*
 * Tests FormNumberInput, the dialog that asks for a time through a text box, a slider and up/down
 * buttons, and QtNumberAsker, which shows that dialog modally and returns its answer. The rules
 * pinned here are these. The box takes at most five digits. Leaving the box, OK or Return rounds
 * the number to the nearest multiple of 50, with halves going up. The slider, which tops out at
 * 10000, follows the rounded text. Text that is not a whole number brings a critical message and
 * the dialog stays open. The Dialog helper records messages in a ScriptedPrompter, so no real
 * boxes appear, except in the test that checks the real boxes' title.
 */
#include "ui/directions/form_number_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "support/qt_printers.h"
#include "support/scripted_prompter.h"
#include "ui/prompts/qt_prompter.h"

namespace {

// The dialog asked for a time, with its controls at hand.
struct Dialog {
    ScriptedPrompter prompter;
    // Members initialise in declaration order, so the prompter exists before the form, and the
    // form is built before the two findChild lookups run.
    FormNumberInput form{prompter};
    QLineEdit* text = form.findChild<QLineEdit*>("Text1");
    QSlider* slider = form.findChild<QSlider*>("Slider1");

    // setQuestion sets the title, the prompt, the starting value and the unit label shown after
    // the box.
    explicit Dialog(int initial = 0) {
        form.setQuestion("静止する時間", "静止する時間を入力してください。", initial, " ms");
        form.show();
    }
    void type(const QString& keys) { QTest::keyClicks(text, keys); }
    // Clearing first stops the initial text from prefixing the typed keys.
    void retype(const QString& keys) {
        text->clear();
        type(keys);
    }
    // The focus-out event is sent straight to the box, without moving focus, so the box's on-leave
    // rounding runs at a known moment.
    void leaveBox() {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(text, &out);
    }
    void click(const char* name) {
        QTest::mouseClick(form.findChild<QAbstractButton*>(name), Qt::LeftButton);
    }
};

TEST(FormNumberInput, ShowsTheQuestion) {
    Dialog d(1000);
    EXPECT_EQ(d.form.windowTitle(), "静止する時間");
    EXPECT_EQ(d.form.findChild<QLabel*>("Label1")->text(), "静止する時間を入力してください。");
    EXPECT_EQ(d.form.findChild<QLabel*>("Label2")->text(), " ms");
    EXPECT_EQ(d.text->text(), "1000");
    EXPECT_EQ(d.slider->value(), 1000);
    // The dialog's size is fixed at 420 x 106.
    EXPECT_EQ(d.form.size(), QSize(420, 106));

    d.click("Command1");
    EXPECT_TRUE(d.form.isOK());
    EXPECT_EQ(d.form.number(), 1000);
    EXPECT_EQ(d.form.result(), QDialog::Accepted);
    EXPECT_TRUE(d.prompter.messages.empty());
}

TEST(FormNumberInput, SliderFollowsTheTypedText) {
    Dialog d;
    // The slider rounds as it follows: "7" gives 0 and "75" gives 100, because 75 is half of 50
    // and halves go up.
    d.retype("7");
    EXPECT_EQ(d.slider->value(), 0);
    d.type("5");
    EXPECT_EQ(d.text->text(), "75");
    EXPECT_EQ(d.slider->value(), 100);
    d.leaveBox();
    // On leaving, the text is replaced by the same rounded value the slider already shows.
    EXPECT_EQ(d.text->text(), "100");

    d.retype("1234");
    // 1234 is 34 past 1200, so it rounds up to 1250.
    EXPECT_EQ(d.slider->value(), 1250);
    d.click("Command1");  // OK takes the value as leaving the box would
    EXPECT_EQ(d.form.number(), 1250);
}

TEST(FormNumberInput, TypingFilter) {
    Dialog d;
    d.retype("20000");
    EXPECT_EQ(d.text->text(), "20000");
    EXPECT_EQ(d.slider->value(), 2000);  // it followed 2000, then 20000 left it there
    d.type("0");
    EXPECT_EQ(d.text->text(), "20000");  // no sixth digit
    d.leaveBox();
    EXPECT_EQ(d.text->text(), "20000");  // above the slider: the typed value stays
    // Leaving the box moves the slider to its top of 10000, while the text keeps 20000.
    EXPECT_EQ(d.slider->value(), 10000);

    d.retype("07");
    // Once a leading zero is typed, no further digit is accepted after it.
    EXPECT_EQ(d.text->text(), "0");
    d.retype("1a");
    // Letters are refused, so only the digit remains.
    EXPECT_EQ(d.text->text(), "1");
}

TEST(FormNumberInput, OkRefusesWhatIsNotAWholeNumber) {
    struct Case {
        const char* typed;
        const char* message;
    };
    for (const Case c : {Case{"1.5", "小数は入力できません。整数を入力してください。"},
                         Case{"", "数を入力してください。"}, Case{".", "数を入力してください。"}}) {
        SCOPED_TRACE(c.typed);
        Dialog d(1000);
        d.retype(c.typed);
        // The filter lets these three texts through unchanged; the check on OK is what refuses
        // them.
        EXPECT_EQ(d.text->text(), c.typed);
        d.click("Command1");
        ASSERT_EQ(d.prompter.messages.size(), 1u);
        EXPECT_EQ(d.prompter.messages[0].text, c.message);
        EXPECT_EQ(d.prompter.messages[0].title, "") << "the prompter's own title, the program's name";
        EXPECT_EQ(d.prompter.messages[0].icon, Prompter::Icon::Critical);
        EXPECT_EQ(d.prompter.messages[0].buttons, Prompter::Buttons::Ok);
        EXPECT_FALSE(d.form.isOK());
        // After the refusal the dialog remains open, and isOK() stays false.
        EXPECT_TRUE(d.form.isVisible());
    }
}

// The message boxes as they are shown: each carries the program's name.
TEST(FormNumberInput, MessageBoxesCarryTheProgramsName) {
    QtPrompter prompter;
    FormNumberInput form(prompter);
    form.setQuestion("静止する時間", "静止する時間を入力してください。", 1000, " ms");
    form.show();
    auto* text = form.findChild<QLineEdit*>("Text1");
    for (const char* typed : {"1.5", ""}) {
        SCOPED_TRACE(typed);
        text->clear();
        QTest::keyClicks(text, typed);
        QString title;
        // The zero-delay timer fires inside the message box's own event loop, which the click
        // below starts. It records the box's title and closes the box so the click can return. If
        // no modal box is up, the title stays empty and the check fails.
        QTimer::singleShot(0, &form, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            title = box->windowTitle();
            box->done(QMessageBox::Ok);
        });
        QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        // The expected title is the program's name, which the real prompter supplies.
        EXPECT_EQ(title, "Tavrel");
        EXPECT_FALSE(form.isOK());
    }
}

TEST(FormNumberInput, MovingTheSliderWritesMultiplesOfFifty) {
    Dialog d;
    for (int position : {1234, 7, 9999, 25, 5000}) {
        // Each position snaps to a multiple of 50 in the text and the slider is set back to it:
        // 1234 becomes 1250 and 7 becomes 0, never more than 25 away.
        d.slider->setValue(position);  // as the thumb is dragged
        const int shown = d.text->text().toInt();
        EXPECT_EQ(shown % 50, 0) << position;
        EXPECT_LE(std::abs(shown - position), 25) << position;
        EXPECT_EQ(d.slider->value(), shown);
    }
    d.slider->setValue(1000);
    // One arrow step from 1000 gives 1050, so the slider's single step is 50.
    QTest::keyClick(d.slider, Qt::Key_Right);
    EXPECT_EQ(d.text->text(), "1050");
}

TEST(FormNumberInput, UpDownStepsTheBox) {
    Dialog d(1000);
    d.click("UpDown1Up");
    EXPECT_EQ(d.text->text(), "1050");
    EXPECT_EQ(d.slider->value(), 1050);
    d.click("UpDown1Down");
    d.click("UpDown1Down");
    EXPECT_EQ(d.text->text(), "950");
    d.retype("20");
    d.click("UpDown1Down");
    // Stepping down from 20 stops at 0 rather than going to -30.
    EXPECT_EQ(d.text->text(), "0");
    d.retype("99990");
    d.click("UpDown1Up");
    // 99990 + 50 = 100000, which has six digits, so the step is refused and the text stays as it
    // was.
    EXPECT_EQ(d.text->text(), "99990");  // 100000 does not fit the box
}

TEST(FormNumberInput, EnterAndEscape) {
    Dialog ok(0);
    ok.retype("480");
    // Return accepts the dialog, and the value is rounded as on OK: 480 becomes 500.
    QTest::keyClick(ok.text, Qt::Key_Return);
    EXPECT_TRUE(ok.form.isOK());
    EXPECT_EQ(ok.form.number(), 500);

    Dialog cancel(300);
    // Escape rejects the dialog, so isOK() is false and the result is Rejected.
    QTest::keyClick(cancel.text, Qt::Key_Escape);
    EXPECT_FALSE(cancel.form.isOK());
    EXPECT_EQ(cancel.form.result(), QDialog::Rejected);
}

// Answers the modal dialog that askNumber shows, once it is up.
void answerDialog(std::function<void(FormNumberInput&)> answer) {
    // The timer is queued before askNumber blocks in the modal loop, and it fires inside that loop
    // once the dialog is active. A failed ASSERT here only leaves the lambda.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<FormNumberInput*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

TEST(QtNumberAsker, ReturnsTheNumberOnOkAndNothingOnCancel) {
    ScriptedPrompter prompter;
    QtNumberAsker asker(prompter, nullptr);

    answerDialog([](FormNumberInput& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "数値を入力してください");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("Text1")->text(), "1000");
        dialog.findChild<QLineEdit*>("Text1")->setText("250");
        QTest::mouseClick(dialog.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    // askNumber returns the number the dialog accepted, here 250 from the edited box.
    EXPECT_EQ(asker.askNumber("数値を入力してください", "数値を入力してください", 1000, " ms"), 250);

    answerDialog([](FormNumberInput& dialog) {
        // Command2 cancels, and askNumber then gives std::nullopt.
        QTest::mouseClick(dialog.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    });
    EXPECT_EQ(asker.askNumber("移動にかける時間", "移動にかける時間を入力してください。", 0, " ms"),
              std::nullopt);
}

}  // namespace
