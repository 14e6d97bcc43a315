/*
 * Shows the publish settings in a modal form and hands them back only when OK is confirmed. edit()
 * calls fill(), which selects the protocol entry by its stored enum value and then runs
 * protocolChosen() to set the note, the port box's default-port text and which of the passive and
 * key-file widgets are enabled. accept() gathers the trimmed widget values into values_, and
 * edit() copies values_ into the caller's settings only when exec() returns Accepted. Cancel
 * leaves the caller's settings untouched.
 */
#include "ui/posting/publish_settings_dialog.h"

#include "core/ftp/remote_path.h"
#include "core/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

const QString kTitle = QStringLiteral("公開設定");

// Sets the object name so the widget can be found by name, and returns the same pointer so the
// call fits inline in the constructor's member initialiser list.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The empty string after the switch covers a value outside the three enumerators, such as one cast
// from an unexpected int.
QString protocolNote(RemoteProtocol protocol) {
    switch (protocol) {
        case RemoteProtocol::Ftp:
            return QStringLiteral("暗号化しません。パスワードもファイルもそのまま送られます。");
        case RemoteProtocol::Ftps:
            return QStringLiteral("FTPS は明示的 TLS (AUTH TLS) で接続し、暗号化を必須とします。"
                                  "暗号化に応じないサーバーには何も送りません。");
        case RemoteProtocol::Sftp:
            return QStringLiteral("SSH で接続します。鍵ファイルを指定しないときは、"
                                  "ssh-agent または ~/.ssh の鍵を使います。");
    }
    return QString();
}

}  // namespace

PublishSettingsDialog::PublishSettingsDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      prompter_(prompter),
      host_(named(new QLineEdit(this), "host")),
      port_(named(new QSpinBox(this), "port")),
      protocol_(named(new QComboBox(this), "protocol")),
      protocolNote_(named(new QLabel(this), "protocolNote")),
      user_(named(new QLineEdit(this), "user")),
      remoteFolder_(named(new QLineEdit(this), "remoteFolder")),
      passive_(named(new QCheckBox(QStringLiteral("パッシブモード (PASV) を使う"), this), "passive")),
      deleteRemoved_(named(new QCheckBox(QStringLiteral("書き出しに無くなったファイルをサーバーから削除する"), this),
                           "deleteRemoved")),
      keyFile_(named(new QLineEdit(this), "keyFile")),
      chooseKeyFile_(named(new QPushButton(QStringLiteral("参照..."), this), "chooseKeyFile")) {
    setObjectName(QStringLiteral("PublishSettingsDialog"));
    setWindowTitle(kTitle);
    // Each item keeps its enum as an int in the item data. fill() looks items up by it, and
    // protocolChosen() and accept() cast it back, so the order of the items does not matter.
    for (const RemoteProtocol p : {RemoteProtocol::Ftp, RemoteProtocol::Ftps, RemoteProtocol::Sftp})
        protocol_->addItem(protocolName(p), static_cast<int>(p));
    protocolNote_->setWordWrap(true);
    // QSpinBox shows its special value text at the minimum, so a port of 0 is displayed as the
    // default-port text that protocolChosen() sets.
    port_->setRange(0, 65535);
    host_->setPlaceholderText(QStringLiteral("ftp.example.jp"));
    remoteFolder_->setPlaceholderText(QStringLiteral("空欄: ログインしたフォルダ"));
    keyFile_->setPlaceholderText(QStringLiteral("空欄: ssh-agent または ~/.ssh の鍵"));
    // Keeps the browse button from becoming the dialog's default button, so Enter in a field still
    // presses OK.
    chooseKeyFile_->setAutoDefault(false);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("方式"), protocol_);
    form->addRow(QString(), protocolNote_);
    form->addRow(QStringLiteral("サーバー"), host_);
    form->addRow(QStringLiteral("ポート"), port_);
    form->addRow(QStringLiteral("ユーザー名"), user_);
    form->addRow(QStringLiteral("公開先フォルダ"), remoteFolder_);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(keyFile_);
    keyRow->addWidget(chooseKeyFile_);
    form->addRow(QStringLiteral("SSH 鍵ファイル"), keyRow);
    form->addRow(QString(), passive_);
    form->addRow(QString(), deleteRemoved_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    form->addRow(buttons);
    setMinimumWidth(460);

    // Also fires when fill() changes the index, but not when the index stays the same; fill()
    // therefore calls protocolChosen() itself.
    connect(protocol_, &QComboBox::currentIndexChanged, this, &PublishSettingsDialog::protocolChosen);
    connect(chooseKeyFile_, &QPushButton::clicked, this, &PublishSettingsDialog::chooseKeyFile);
    connect(buttons, &QDialogButtonBox::accepted, this, &PublishSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PublishSettingsDialog::reject);
}

bool PublishSettingsDialog::edit(PublishSettings& settings) {
    // The form is filled before exec() so it opens with the given values; values_ is set only by
    // accept().
    fill(settings);
    if (exec() != QDialog::Accepted) return false;
    settings = values_;
    return true;
}

void PublishSettingsDialog::fill(const PublishSettings& settings) {
    protocol_->setCurrentIndex(protocol_->findData(static_cast<int>(settings.protocol)));
    host_->setText(settings.host);
    port_->setValue(settings.port);
    user_->setText(settings.userName);
    remoteFolder_->setText(settings.remoteFolder);
    passive_->setChecked(settings.passive);
    deleteRemoved_->setChecked(settings.deleteRemoved);
    keyFile_->setText(settings.keyFile);
    // Needed because setCurrentIndex emits no signal when the stored protocol is already selected,
    // for example on a second edit with the same settings.
    protocolChosen();
}

void PublishSettingsDialog::protocolChosen() {
    const auto protocol = static_cast<RemoteProtocol>(protocol_->currentData().toInt());
    protocolNote_->setText(protocolNote(protocol));
    // For example, if defaultPort returns 21, a port of 0 reads "既定 (21)".
    port_->setSpecialValueText(QStringLiteral("既定 (%1)").arg(defaultPort(protocol)));
    // Disabled widgets keep their values, and accept() still reads them, so a key file or the
    // passive flag survives a switch of protocol.
    const bool sftp = protocol == RemoteProtocol::Sftp;
    passive_->setEnabled(!sftp);
    keyFile_->setEnabled(sftp);
    chooseKeyFile_->setEnabled(sftp);
}

void PublishSettingsDialog::chooseKeyFile() {
    // The filter uses the "description|patterns" form that the prompter converts. An empty name
    // means the author cancelled, and the current text stays.
    const QString file = prompter_.openFileName(QStringLiteral("SSH 秘密鍵|*"));
    if (!file.isEmpty()) keyFile_->setText(file);
}

void PublishSettingsDialog::accept() {
    // A fresh value is built, so values_ changes only once every check has passed.
    PublishSettings v;
    v.protocol = static_cast<RemoteProtocol>(protocol_->currentData().toInt());
    v.port = port_->value();
    const QString host = host_->text().trimmed();
    // An empty host passes without parsing and leaves v.host at its default.
    if (!host.isEmpty()) {
        // "host:port" typed into the server box is taken apart.
        const std::optional<ServerAddress> address = parseServerAddress(host);
        // On a bad name the author is told, the host text is focused and selected, and the
        // function returns without QDialog::accept(), so the dialog stays open.
        if (!address) {
            prompter_.message(QStringLiteral("サーバー名が正しくありません。\r\n"
                                             "ホスト名か IP アドレスを入力してください。"),
                              Prompter::Buttons::Ok, Prompter::Icon::Exclamation, kTitle);
            host_->setFocus();
            host_->selectAll();
            return;
        }
        v.host = address->host;
        // A port typed with the host overrides the spin box only when it is nonzero. For example,
        // "ftp.example.jp:2121" gives host ftp.example.jp and port 2121.
        if (address->port != 0) v.port = address->port;
    }
    v.userName = user_->text().trimmed();
    v.remoteFolder = remoteFolder_->text().trimmed();
    v.passive = passive_->isChecked();
    v.deleteRemoved = deleteRemoved_->isChecked();
    v.keyFile = keyFile_->text().trimmed();
    // Stored before QDialog::accept() so that edit() can read it once exec() returns.
    values_ = v;
    QDialog::accept();
}
