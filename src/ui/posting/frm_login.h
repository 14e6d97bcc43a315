#pragma once

#include <QDialog>

struct FtpSettings;
struct PostingInfo;
class Prompter;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The login dialog "認証": the user ID and password the service issued, and
// the passive-mode switch. It checks the form of the input only; the
// transfer's connection is what puts the credentials to the server. It is
// hidden, never destroyed, so the transfer can read the boxes afterwards.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    // `settings`, `info` and `prompter` must outlive the dialog.
    frmLogin(FtpSettings& settings, PostingInfo& info, Prompter& prompter, QWidget* parent = nullptr);

    // Shows the dialog modally; `LoginSucceeded` afterwards.
    bool showModal();

    [[nodiscard]] QString userName() const;
    [[nodiscard]] QString password() const;

    bool LoginSucceeded = false;

    // The buttons' actions.
    void cmdOK_Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    FtpSettings& settings_;
    PostingInfo& info_;
    Prompter& prompter_;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QCheckBox* CheckPASV;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};
