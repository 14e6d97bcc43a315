#pragma once

#include "core/ftp/publish_target.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class PasswordKeyring;
class Prompter;

// What a login to the publish target needs besides the settings: the
// password, from the keyring or asked for with the offer to keep it, and
// the passphrase of an encrypted SFTP key. An SFTP login with a key needs
// no password. Without a keyring the author is told so once and asked
// each time.
class PublishLogin : public QObject {
    Q_OBJECT
public:
    // `prompter` and `keyring` must outlive the login.
    PublishLogin(Prompter& prompter, PasswordKeyring& keyring, QObject* parent = nullptr);

    // Hands `target`, completed, to `done`; nothing when the author stopped.
    // `withPassword` asks for a password for SFTP too (its keys were refused).
    void complete(PublishTarget target, bool withPassword,
                  std::function<void(std::optional<PublishTarget>)> done);

    // The server refused the login of `target`. A password the keyring gave
    // is forgotten, and true tells that asking for it again makes sense.
    bool refused(const PublishTarget& target);

    // The keyring entry of the password for `target`.
    [[nodiscard]] static QString passwordAccount(const PublishTarget& target);

private:
    // `done` gets the secret of `account`, from the keyring or asked for
    // with `prompt`; nothing when the author cancelled.
    void secret(const QString& account, const QString& prompt, std::function<void(std::optional<QString>)> done);
    void askPassword(PublishTarget target, std::function<void(std::optional<PublishTarget>)> done);
    void tellNoKeyring();

    Prompter& prompter_;
    PasswordKeyring& keyring_;
    QSet<QString> fromKeyring_;  // accounts whose secret the keyring gave
    bool toldNoKeyring_ = false;
};
