#pragma once

#include "core/ftp/publish_settings.h"

#include <QDialog>

class Prompter;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "公開設定": where and as whom the transfers publish. The password is not
// set here; it is asked for when a transfer needs it.
class PublishSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // `prompter` must outlive the dialog.
    explicit PublishSettingsDialog(Prompter& prompter, QWidget* parent = nullptr);

    // Shows `settings` modally; true when the author confirmed, with the
    // confirmed values in `settings`.
    bool edit(PublishSettings& settings);

    // "OK": takes the values once the server name is one.
    void accept() override;

private:
    void fill(const PublishSettings& settings);
    void protocolChosen();
    void chooseKeyFile();

    Prompter& prompter_;
    PublishSettings values_;
    QLineEdit* host_;
    QSpinBox* port_;
    QComboBox* protocol_;
    QLabel* protocolNote_;
    QLineEdit* user_;
    QLineEdit* remoteFolder_;
    QCheckBox* passive_;
    QCheckBox* deleteRemoved_;
    QLineEdit* keyFile_;
    QPushButton* chooseKeyFile_;
};
