#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class KeyringWorker;
class QTimer;

// Passwords the author asked to keep, in the system keyring. The keyring is
// asked on a thread of its own with a bounded wait: its library may block
// on a session bus that does not answer, and the editor must not. A keyring
// that fails or does not answer in time counts as absent for the life of
// this object; nothing is asked of it again and the password is asked for
// instead. Nothing is ever written anywhere else.
class PasswordKeyring : public QObject {
    Q_OBJECT
public:
    explicit PasswordKeyring(QObject* parent = nullptr, int waitMs = 5000);
    ~PasswordKeyring() override;

    // `done` gets the password kept for `account`; nothing when none is
    // kept or there is no keyring.
    void read(const QString& account, std::function<void(std::optional<QString>)> done);
    // Keeps `password` for `account`; `done` tells whether the keyring took it.
    void write(const QString& account, const QString& password, std::function<void(bool)> done);
    void forget(const QString& account);

    // False once the keyring failed or did not answer in time.
    [[nodiscard]] bool available() const { return available_; }

private:
    enum class Access { Read, Write, Forget };
    struct Answer {
        bool answered = false;  // the keyring answered, with or without the entry
        bool ok = false;        // the access did what was asked
        QString text;           // Read: the password
    };
    // Asks the keyring; `finished` gets its answer, or one that is not
    // `answered` when the wait runs out.
    void ask(Access access, const QString& account, const QString& password, std::function<void(Answer)> finished);
    void answer(quint64 request, bool answered, bool ok, const QString& text);

    int waitMs_;
    bool available_ = true;
    KeyringWorker* worker_ = nullptr;  // lives on the keyring thread
    quint64 nextRequest_ = 0;
    struct Pending {
        std::function<void(Answer)> finished;
        QTimer* timer;
    };
    QHash<quint64, Pending> pending_;
};
