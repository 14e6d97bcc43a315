/*
 * Builds the login dialog and checks the form of what was typed before accepting. showModal resets
 * LoginSucceeded, runs exec and returns the flag. Only cmdOK_Click sets it true, after
 * isValidLogin passes, and it also copies the user name into the posting information it was
 * handed. The passive-mode box writes straight into the shared FtpSettings on each click and is
 * refreshed from them on every show, so box and settings agree. The password stays only in its box
 * and is read back through password().
 */
#include "ui/posting/frm_login.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ftp/ftp_settings.h"
#include "core/model/posting_info.h"
#include "core/posting/login_rules.h"
#include "core/prompter.h"

frmLogin::frmLogin(FtpSettings& settings, PostingInfo& info, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      settings_(settings),
      info_(info),
      prompter_(prompter),
      txtUserName(new QLineEdit(this)),
      txtPassword(new QLineEdit(this)),
      CheckPASV(new QCheckBox(QStringLiteral("PASVモ－ド"), this)),
      cmdOK(new QPushButton(QStringLiteral("OK"), this)),
      cmdCancel(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("認証"));
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    CheckPASV->setObjectName(QStringLiteral("CheckPASV"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* note = new QLabel(
        QStringLiteral("ヨルカ社より発行されているユーザーＩＤとパスワードを入力してください。"), this);
    note->setWordWrap(true);
    auto* userLabel = new QLabel(QStringLiteral("ﾕｰｻﾞｰID(&U):"), this);
    userLabel->setBuddy(txtUserName);
    auto* passwordLabel = new QLabel(QStringLiteral("ﾊﾟｽﾜｰﾄﾞ(&P):"), this);
    passwordLabel->setBuddy(txtPassword);

    auto* grid = new QGridLayout(this);
    grid->addWidget(note, 0, 0, 1, 2);
    grid->addWidget(userLabel, 1, 0);
    grid->addWidget(txtUserName, 1, 1);
    grid->addWidget(passwordLabel, 2, 0);
    grid->addWidget(txtPassword, 2, 1);
    grid->addWidget(CheckPASV, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    CheckPASV->setChecked(settings_.passive);
    // clicked fires on user clicks only, never on setChecked, so the refresh in showEvent does not
    // write back into the settings.
    connect(CheckPASV, &QCheckBox::clicked, this, [this](bool ticked) { settings_.passive = ticked; });
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    // Cancel goes through the overridden reject, as do Escape and the close box, so each of them
    // leaves LoginSucceeded false.
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::reject);
}

bool frmLogin::showModal() {
    LoginSucceeded = false;
    exec();
    return LoginSucceeded;
}

QString frmLogin::userName() const {
    return txtUserName->text();
}

QString frmLogin::password() const {
    return txtPassword->text();
}

void frmLogin::cmdOK_Click() {
    if (isValidLogin(txtUserName->text(), txtPassword->text())) {
        // Only the user name goes into the posting information; the caller reads the password from
        // the box later.
        info_.loginName = txtUserName->text();
        LoginSucceeded = true;
        accept();
        return;
    }
    // On bad input the dialog stays open. The password is then selected, so the next typing
    // replaces it.
    prompter_.message(QStringLiteral("入力が正しくありません。もう一度入力してください !"),
                      Prompter::Buttons::Ok, Prompter::Icon::Exclamation, QStringLiteral("認証"));
    txtPassword->setFocus();
    txtPassword->selectAll();
}

void frmLogin::reject() {
    LoginSucceeded = false;
    QDialog::reject();
}

void frmLogin::showEvent(QShowEvent* event) {
    // The switch may have changed elsewhere since the dialog was last shown.
    CheckPASV->setChecked(settings_.passive);
    QDialog::showEvent(event);
}
