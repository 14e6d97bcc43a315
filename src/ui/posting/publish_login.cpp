/*
 * Completes a publish target with the secrets its login needs, taking each from the keyring when
 * one is kept there and otherwise asking the author. complete picks the path by protocol. Non-SFTP
 * always asks for the password. SFTP first gets a key passphrase when the key needs one, then asks
 * for a password only when withPassword is set. secret records in fromKeyring_ which accounts were
 * answered by the keyring, so refused can forget a kept password the server turned down. Every
 * path ends by calling done, with nothing when the author declines.
 */
#include "ui/posting/publish_login.h"

#include "core/ftp/publish_settings.h"
#include "core/ftp/ssh_login.h"
#include "core/prompter.h"
#include "ui/posting/password_keyring.h"

namespace {

const QString kTitle = QStringLiteral("ファイルの転送");

}  // namespace

PublishLogin::PublishLogin(Prompter& prompter, PasswordKeyring& keyring, QObject* parent)
    : QObject(parent), prompter_(prompter), keyring_(keyring) {}

// Built from protocol name, user, host and port, so a kept password is bound to all four; changing
// any of them asks again.
QString PublishLogin::passwordAccount(const PublishTarget& target) {
    return QStringLiteral("%1 %2@%3:%4")
        .arg(protocolName(target.protocol), target.userName, target.host)
        .arg(portOf(target));
}

void PublishLogin::complete(PublishTarget target, bool withPassword,
                            std::function<void(std::optional<PublishTarget>)> done) {
    if (target.protocol != RemoteProtocol::Sftp) {
        askPassword(std::move(target), std::move(done));
        return;
    }
    const QString keyFile = sshKeyFile(target);
    auto next = [this, withPassword, done](PublishTarget t) {
        if (withPassword)
            askPassword(std::move(t), done);
        else
            done(std::move(t));
    };
    // The passphrase is kept under its own account, named after the key file, apart from any
    // password.
    if (!keyFile.isEmpty() && keyNeedsPassphrase(keyFile)) {
        secret(QStringLiteral("passphrase %1").arg(keyFile),
               QStringLiteral("鍵ファイル %1 のパスフレーズを入力してください。").arg(keyFile),
               [target, next, done](std::optional<QString> passphrase) mutable {
                   if (!passphrase) return done(std::nullopt);
                   target.keyPassphrase = *passphrase;
                   next(std::move(target));
               });
        return;
    }
    // A key file the author chose that cannot be used is said before any
    // connection; the usual key files are only tried.
    if (const QString problem = sshKeyProblem(target); !problem.isEmpty() && !target.keyFile.isEmpty()) {
        prompter_.message(problem, Prompter::Buttons::Ok, Prompter::Icon::Exclamation, kTitle);
        done(std::nullopt);
        return;
    }
    next(std::move(target));
}

void PublishLogin::askPassword(PublishTarget target, std::function<void(std::optional<PublishTarget>)> done) {
    const QString prompt = QStringLiteral("%1 (%2) に %3 としてログインするパスワードを入力してください。")
                               .arg(target.host, protocolName(target.protocol), target.userName);
    secret(passwordAccount(target), prompt, [target, done](std::optional<QString> password) mutable {
        if (!password) return done(std::nullopt);
        target.password = *password;
        done(std::move(target));
    });
}

void PublishLogin::secret(const QString& account, const QString& prompt,
                          std::function<void(std::optional<QString>)> done) {
    keyring_.read(account, [this, account, prompt, done](std::optional<QString> kept) {
        if (kept) {
            fromKeyring_.insert(account);
            done(kept);
            return;
        }
        fromKeyring_.remove(account);
        // Told at most once per object and before the prompt. The prompt offers keeping the
        // password only while the keyring is available.
        if (!keyring_.available()) tellNoKeyring();
        const auto entry = prompter_.password(prompt, kTitle, keyring_.available());
        if (!entry) return done(std::nullopt);
        if (entry->keep)
            keyring_.write(account, entry->password, [this](bool kept) {
                if (kept) return;
                if (!keyring_.available())
                    tellNoKeyring();
                else
                    prompter_.message(QStringLiteral("パスワードをキーリングに保存できませんでした。"),
                                      Prompter::Buttons::Ok, Prompter::Icon::Exclamation, kTitle);
            });
        done(entry->password);
    });
}

bool PublishLogin::refused(const PublishTarget& target) {
    const QString account = passwordAccount(target);
    // remove returns false when the password was typed rather than read from the keyring. Then
    // nothing is forgotten, and the caller does not retry for this reason.
    if (!fromKeyring_.remove(account)) return false;
    keyring_.forget(account);
    return true;
}

void PublishLogin::tellNoKeyring() {
    if (toldNoKeyring_) return;
    toldNoKeyring_ = true;
    prompter_.message(QStringLiteral("キーリングが見つからないため、パスワードを保存できません。\r\n"
                                     "パスワードは転送のたびにお尋ねします。"),
                      Prompter::Buttons::Ok, Prompter::Icon::Information, kTitle);
}
