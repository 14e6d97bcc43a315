/*
 * Drives the login, posting-terms and posting-settings dialogs through their named child widgets
 * and checks what each leaves in the records it was given. The login fixture builds one frmLogin
 * over an FtpSettings, a PostingInfo and a ScriptedPrompter, so a test reads the raised message
 * boxes from prompter.messages and the accepted name from info. The settings fixture fills a
 * PostingInfo first and builds FormComiHead only in open(), because the boxes take their values
 * from that record when shown. Tests then compare the boxes, the record and CancelFlg after OK,
 * Cancel or the close box.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/ftp/ftp_settings.h"
#include "core/model/posting_info.h"
#include "support/qt_printers.h"
#include "support/scripted_prompter.h"
#include "support/widget_child.h"
#include "ui/posting/form_comi_head.h"
#include "ui/posting/form_promise.h"
#include "ui/posting/frm_login.h"

namespace {

class LoginTest : public ::testing::Test {
protected:
    // Only fills the two text boxes by object name; nothing is submitted until cmdOK is clicked.
    void enter(const QString& user, const QString& password) {
        child<QLineEdit>(login, "txtUserName")->setText(user);
        child<QLineEdit>(login, "txtPassword")->setText(password);
    }
    FtpSettings settings;
    PostingInfo info;
    ScriptedPrompter prompter;
    // Declared last so the three members it is built on already exist when it is constructed.
    frmLogin login{settings, info, prompter};
};

TEST_F(LoginTest, OnlyATenCharacterNameWithAPasswordIsAccepted) {
    EXPECT_EQ(login.windowTitle(), "認証");
    EXPECT_EQ(child<QLineEdit>(login, "txtPassword")->echoMode(), QLineEdit::Password);
    struct Case {
        const char* user;
        const char* password;
    };
    login.show();
    // Each case is refused: nine characters, eleven characters, ten characters with an empty
    // password, and ten characters that include "../". Only "abcdefghij" with a non-empty password
    // gets through afterwards.
    for (const Case c : {Case{"abcdefghi", "pw"}, Case{"abcdefghijk", "pw"}, Case{"abcdefghij", ""},
                         Case{"../abcdefg", "pw"}}) {
        // Cleared per case so the one-message assertion below counts only this attempt's prompt.
        prompter.messages.clear();
        enter(QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        child<QPushButton>(login, "cmdOK")->click();
        EXPECT_FALSE(login.LoginSucceeded) << c.user;
        EXPECT_TRUE(login.isVisible()) << "the dialog stays open";
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, "入力が正しくありません。もう一度入力してください !");
        EXPECT_EQ(prompter.messages[0].title, "認証");
        EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::Ok);
        auto* password = child<QLineEdit>(login, "txtPassword");
        // After a refusal focus returns to the password box with all its text selected, so typing
        // replaces it.
        EXPECT_EQ(login.focusWidget(), password);
        EXPECT_EQ(password->selectedText(), password->text());
        // A refused attempt must not write a login name into the shared record.
        EXPECT_TRUE(info.loginName.isEmpty());
    }
    enter("abcdefghij", "any");
    child<QPushButton>(login, "cmdOK")->click();
    EXPECT_TRUE(login.LoginSucceeded);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(info.loginName, "abcdefghij");
    // userName() and password() still report the boxes after acceptance hides the dialog, so
    // callers can read them afterwards.
    EXPECT_EQ(login.userName(), "abcdefghij") << "the boxes stay readable once hidden";
    EXPECT_EQ(login.password(), "any");

    login.show();
    // Cancel hides the dialog and clears LoginSucceeded even though the previous run had set it.
    child<QPushButton>(login, "cmdCancel")->click();
    EXPECT_FALSE(login.LoginSucceeded);
    EXPECT_FALSE(login.isVisible());
}

TEST_F(LoginTest, ThePassiveBoxRoundTrips) {
    auto* box = child<QCheckBox>(login, "CheckPASV");
    EXPECT_EQ(box->text(), "PASVモ－ド");
    // Set before show so the box is read from the setting; the clicks below write straight back
    // into settings without any OK.
    settings.passive = false;
    login.show();
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_TRUE(settings.passive);
    // reject hides without undoing the click: the reopened box is checked because settings.passive
    // is now true.
    login.reject();
    login.show();
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_FALSE(settings.passive);

    settings.passive = true;
    // A second dialog over the same settings starts checked, so the box state comes from
    // FtpSettings and not from an earlier dialog.
    frmLogin fresh(settings, info, prompter);
    EXPECT_TRUE(child<QCheckBox>(fresh, "CheckPASV")->isChecked()) << "a new dialog shows the setting";
}

TEST(PostingTerms, AcceptingLeavesOkInTheTagAnythingElseLeavesItEmpty) {
    FormPromise terms;
    EXPECT_EQ(terms.windowTitle(), "投稿規約");
    const QString text = child<QPlainTextEdit>(terms, "Text1")->toPlainText();
    for (int clause = 1; clause <= 7; ++clause)
        EXPECT_TRUE(text.contains(QStringLiteral("\n%1. ").arg(clause))) << clause;
    // An eighth numbered clause would make this fail; the text must end at clause 7.
    EXPECT_FALSE(text.contains("\n8. "));
    auto* accept = child<QPushButton>(terms, "cmdPromise(0)");
    auto* decline = child<QPushButton>(terms, "cmdPromise(1)");
    EXPECT_EQ(accept->text(), "承諾する");
    EXPECT_EQ(decline->text(), "承諾しない");
    // Decline is the default button, so pressing Enter without choosing declines.
    EXPECT_TRUE(decline->isDefault());

    terms.show();
    accept->click();
    EXPECT_EQ(terms.tag, "OK");
    EXPECT_FALSE(terms.isVisible());
    terms.show();
    decline->click();
    // Declining empties tag even after an earlier acceptance left "OK" in it.
    EXPECT_EQ(terms.tag, "");
    // Set by hand so the Escape check proves Escape empties the tag rather than finding it already
    // empty.
    terms.tag = "OK";
    terms.show();
    QTest::keyClick(&terms, Qt::Key_Escape);
    EXPECT_EQ(terms.tag, "") << "Escape declines";
    EXPECT_FALSE(terms.isVisible());
}

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        info.title = "題名";
        info.proFlag = 1;
        info.magazine = "月刊誌";
        info.genreCode = 3;
        info.genreOther = "old";
        info.comment = "ひとこと";
        info.authorName = "作者";
        info.authorUrl = "http://example.com/";
        info.loginName = "abcdefghij";
    }
    // Genre list; its items change with the professional or amateur choice.
    QComboBox* genres() { return child<QComboBox>(*form, "CBB_JANRU"); }
    // What the boxes show: title, author, URL, professional or amateur,
    // magazine, genre, genre text, comment.
    QStringList shown() {
        return {child<QLineEdit>(*form, "TXT_TITLE")->text(),
                child<QLineEdit>(*form, "TXT_USR_NAME")->text(),
                child<QLineEdit>(*form, "TXT_USR_URL")->text(),
                child<QRadioButton>(*form, "OP_PRO")->isChecked() ? "プロ" : "アマ",
                child<QLineEdit>(*form, "TXT_KEISAI")->text(),
                genres()->currentText(),
                child<QLineEdit>(*form, "TXT_JANRU")->text(),
                child<QPlainTextEdit>(*form, "TXT_COMMENT")->toPlainText()};
    }
    PostingInfo info;
    // Held by pointer so each test can fill info before the form is built in open().
    std::unique_ptr<FormComiHead> form;
    void open() {
        // Built over the already filled record and shown, which is when the boxes take the
        // record's values.
        form = std::make_unique<FormComiHead>(info);
        form->show();
    }
};

TEST_F(SettingsTest, OpensWithTheProfessionalListAndTheMagazine) {
    open();
    EXPECT_EQ(form->windowTitle(), "投稿設定");
    EXPECT_TRUE(child<QRadioButton>(*form, "OP_PRO")->isChecked());
    // The professional list has five entries; genreCode 3 selects the entry whose item data is 3.
    EXPECT_EQ(genres()->count(), 5);
    EXPECT_EQ(genres()->currentText(), "少女誌");
    EXPECT_EQ(genres()->currentData().toInt(), 3);
    EXPECT_TRUE(child<QLineEdit>(*form, "TXT_KEISAI")->isVisible());
    EXPECT_TRUE(child<QLabel>(*form, "LBL_KEISAI")->isVisible());
    EXPECT_FALSE(child<QLineEdit>(*form, "TXT_JANRU")->isVisible());
    EXPECT_EQ(child<QLineEdit>(*form, "TXT_TITLE")->text(), "題名");
    EXPECT_EQ(child<QPlainTextEdit>(*form, "TXT_COMMENT")->toPlainText(), "ひとこと");
    // CancelFlg starts true, so a form closed any way but OK reads as cancelled.
    EXPECT_TRUE(form->CancelFlg);
    EXPECT_EQ(form->bannerPicture().size(), QSize(80, 60));
}

TEST_F(SettingsTest, AmateurAndAnOrdinaryGenreEmptyMagazineAndGenreText) {
    open();
    child<QRadioButton>(*form, "OP_AMA")->click();
    // Switching to amateur swaps in the twelve-entry list, selects the first entry and hides the
    // magazine box and its label.
    EXPECT_EQ(genres()->count(), 12);
    EXPECT_EQ(genres()->currentIndex(), 0);
    EXPECT_FALSE(child<QLineEdit>(*form, "TXT_KEISAI")->isVisible());
    EXPECT_FALSE(child<QLabel>(*form, "LBL_KEISAI")->isVisible());
    // Index 11, the last amateur entry, shows the genre text box; index 8 hides it again.
    genres()->setCurrentIndex(11);
    EXPECT_EQ(genres()->currentText(), "その他");
    EXPECT_TRUE(child<QLineEdit>(*form, "TXT_JANRU")->isVisible());
    EXPECT_TRUE(child<QLabel>(*form, "LBL_JANRU")->isVisible());
    genres()->setCurrentIndex(8);
    EXPECT_FALSE(child<QLineEdit>(*form, "TXT_JANRU")->isVisible());

    child<QPushButton>(*form, "CommandOK")->click();
    EXPECT_FALSE(form->CancelFlg);
    EXPECT_FALSE(form->isVisible());
    // After OK: proFlag 0 for amateur, magazine emptied, index 8 saved as code 9, genre text
    // cleared because an ordinary genre was chosen; title and loginName are untouched.
    EXPECT_EQ(info.proFlag, 0);
    EXPECT_EQ(info.magazine, "");
    EXPECT_EQ(info.genreCode, 9);
    EXPECT_EQ(info.genreOther, "");
    EXPECT_EQ(info.title, "題名");
    EXPECT_EQ(info.loginName, "abcdefghij");
    EXPECT_EQ(child<QLineEdit>(*form, "TXT_KEISAI")->text(), "") << "the box itself is emptied";
}

TEST_F(SettingsTest, OtherGenreKeepsItsTextAndTheBoxesKeepTheirLimits) {
    // Code 99 opens on the last entry with the genre text box shown.
    info.genreCode = 99;
    open();
    EXPECT_EQ(genres()->currentText(), "その他");
    EXPECT_TRUE(child<QLineEdit>(*form, "TXT_JANRU")->isVisible());
    const std::pair<const char*, int> limits[] = {
        {"TXT_TITLE", 40}, {"TXT_USR_NAME", 40}, {"TXT_USR_URL", 100}, {"TXT_KEISAI", 30}, {"TXT_JANRU", 30}};
    for (const auto& [name, limit] : limits)
        EXPECT_EQ(child<QLineEdit>(*form, name)->maxLength(), limit) << name;
    child<QPlainTextEdit>(*form, "TXT_COMMENT")->setPlainText(QString(50, QLatin1Char('x')));
    // The comment box keeps only 40 of the 50 characters set, and those 40 are what OK saves.
    EXPECT_EQ(child<QPlainTextEdit>(*form, "TXT_COMMENT")->toPlainText().size(), 40);
    child<QLineEdit>(*form, "TXT_JANRU")->setText("実験");
    child<QPushButton>(*form, "CommandOK")->click();
    EXPECT_EQ(info.genreCode, 99);
    EXPECT_EQ(info.genreOther, "実験");
    // Professional stays selected, so the magazine from the record survives OK.
    EXPECT_EQ(info.magazine, "月刊誌");
    EXPECT_EQ(info.comment, QString(40, QLatin1Char('x')));
}

TEST_F(SettingsTest, CancelAndTheCloseBoxLeaveTheRecordAndOnlyHide) {
    open();
    const PostingInfo before = info;
    child<QLineEdit>(*form, "TXT_TITLE")->setText("changed");
    child<QRadioButton>(*form, "OP_AMA")->click();
    // A direct QCloseEvent stands for the window's close box; it must hide the form, keep
    // CancelFlg true and leave info equal to its copy.
    QCloseEvent close;
    QCoreApplication::sendEvent(form.get(), &close);
    EXPECT_TRUE(form->CancelFlg);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(info, before);
    form->show();
    // Reopening over an unchanged record keeps what was typed instead of reloading the boxes.
    EXPECT_EQ(child<QLineEdit>(*form, "TXT_TITLE")->text(), "changed") << "what was typed stays";
    child<QPushButton>(*form, "CommandCancel")->click();
    EXPECT_TRUE(form->CancelFlg);
    EXPECT_EQ(info, before);
}

TEST_F(SettingsTest, ShowsTheValuesOfTheWorkOpenNow) {
    open();
    const QStringList first = {"題名", "作者", "http://example.com/", "プロ", "月刊誌", "少女誌", "old", "ひとこと"};
    EXPECT_EQ(shown(), first);
    child<QLineEdit>(*form, "TXT_TITLE")->setText("typed, then cancelled");
    child<QPushButton>(*form, "CommandCancel")->click();

    // Opening another package puts its information where the record was.
    const PostingInfo firstInfo = info;
    // Replacing the whole record, as opening another work does; the next show reloads every box
    // from it, and the new record shows as amateur with the "other" genre.
    info = PostingInfo{};
    info.title = "次の作品";
    info.genreCode = 99;
    info.genreOther = "実験";
    info.authorName = "別の作者";
    info.authorUrl = "http://example.org/";
    info.comment = "二作目";
    form->show();
    const QStringList second = {"次の作品", "別の作者", "http://example.org/", "アマ", "", "その他", "実験", "二作目"};
    EXPECT_EQ(shown(), second);
    EXPECT_FALSE(child<QLineEdit>(*form, "TXT_KEISAI")->isVisible());
    EXPECT_TRUE(child<QLineEdit>(*form, "TXT_JANRU")->isVisible());
    EXPECT_TRUE(form->CancelFlg);

    // Confirmed, the boxes are the record: what is typed afterwards stays
    // for as long as the record does.
    child<QLineEdit>(*form, "TXT_TITLE")->setText("改題");
    // OK copies the boxes into the record; typing cancelled afterwards stays in the boxes because
    // the record itself has not changed.
    child<QPushButton>(*form, "CommandOK")->click();
    EXPECT_EQ(info.title, "改題");
    form->show();
    child<QLineEdit>(*form, "TXT_TITLE")->setText("typed again");
    child<QPushButton>(*form, "CommandCancel")->click();
    form->show();
    EXPECT_EQ(child<QLineEdit>(*form, "TXT_TITLE")->text(), "typed again");
    child<QPushButton>(*form, "CommandCancel")->click();

    // The first work back (its opening undone): its values again.
    info = firstInfo;
    form->show();
    EXPECT_EQ(shown(), first);
    EXPECT_TRUE(child<QLineEdit>(*form, "TXT_KEISAI")->isVisible());
}

TEST_F(SettingsTest, TheBannerCaptureFillsPicture1) {
    open();
    QImage banner(80, 60, QImage::Format_RGB32);
    banner.fill(Qt::blue);
    // setBannerPicture stores the image, read back unchanged, and paints Picture1, whose pixel at
    // (10, 10) must be blue.
    form->setBannerPicture(banner);
    EXPECT_EQ(form->bannerPicture(), banner);
    EXPECT_EQ(child<QLabel>(*form, "Picture1")->pixmap().toImage().pixelColor(10, 10), QColor(Qt::blue));
}

}  // namespace
