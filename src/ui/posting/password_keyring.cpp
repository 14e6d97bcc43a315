#include "ui/posting/password_keyring.h"

#include <qt6keychain/keychain.h>

#include <QThread>
#include <QTimer>

namespace {

const QString kService = QStringLiteral("Tavrel");

// The library runs the jobs of the whole process one after another on the
// thread that started the first, so that thread lives as long as the
// process, whichever keyring object asks.
QThread* keyringThread() {
    static QThread* const thread = [] {
        auto* t = new QThread;
        t->setObjectName(QStringLiteral("keyring"));
        t->start();
        return t;
    }();
    return thread;
}

}  // namespace

// Runs the keyring's jobs on its own thread and hands each answer back by
// a signal, which reaches the keyring (or nobody, once it is gone) safely.
class KeyringWorker : public QObject {
    Q_OBJECT
public:
    void start(QKeychain::Job* job, quint64 request) {
        job->setAutoDelete(true);
        // Never a plain file in place of a keyring.
        job->setInsecureFallback(false);
        connect(job, &QKeychain::Job::finished, this, [this, request](QKeychain::Job* ended) {
            const QKeychain::Error error = ended->error();
            // No entry, or the author declining this one access: the
            // keyring is there. Anything else means it is not.
            const bool answered = error == QKeychain::NoError || error == QKeychain::EntryNotFound ||
                                  error == QKeychain::AccessDeniedByUser;
            const auto* reading = qobject_cast<QKeychain::ReadPasswordJob*>(ended);
            emit answer(request, answered, error == QKeychain::NoError,
                        reading && error == QKeychain::NoError ? reading->textData() : QString());
        });
        job->start();
    }

signals:
    void answer(quint64 request, bool answered, bool ok, const QString& text);
};

PasswordKeyring::PasswordKeyring(QObject* parent, int waitMs) : QObject(parent), waitMs_(waitMs) {}

PasswordKeyring::~PasswordKeyring() {
    // On the keyring thread, once it is free: it may be stuck in a call.
    if (worker_) worker_->deleteLater();
}

void PasswordKeyring::ask(Access access, const QString& account, const QString& password,
                          std::function<void(Answer)> finished) {
    if (!available_) {
        finished(Answer{});
        return;
    }
    if (!worker_) {
        worker_ = new KeyringWorker;
        worker_->moveToThread(keyringThread());
        connect(worker_, &KeyringWorker::answer, this, &PasswordKeyring::answer);
    }
    const quint64 request = ++nextRequest_;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, request] { answer(request, false, false, QString()); });
    pending_.insert(request, Pending{std::move(finished), timer});
    timer->start(waitMs_);
    QMetaObject::invokeMethod(worker_, [worker = worker_, access, account, password, request] {
        QKeychain::Job* job = nullptr;
        switch (access) {
            case Access::Read:
                job = new QKeychain::ReadPasswordJob(kService);
                break;
            case Access::Write: {
                auto* writing = new QKeychain::WritePasswordJob(kService);
                writing->setTextData(password);
                job = writing;
                break;
            }
            case Access::Forget:
                job = new QKeychain::DeletePasswordJob(kService);
                break;
        }
        job->setKey(account);
        worker->start(job, request);
    });
}

void PasswordKeyring::answer(quint64 request, bool answered, bool ok, const QString& text) {
    // The first of the answer and the end of the wait decides; the other
    // finds nothing pending.
    const auto it = pending_.find(request);
    if (it == pending_.end()) return;
    const Pending pending = it.value();
    pending_.erase(it);
    pending.timer->stop();
    pending.timer->deleteLater();
    if (!answered) available_ = false;
    pending.finished(Answer{answered, ok, text});
}

void PasswordKeyring::read(const QString& account, std::function<void(std::optional<QString>)> done) {
    ask(Access::Read, account, QString(), [done](const Answer& a) {
        if (a.ok)
            done(a.text);
        else
            done(std::nullopt);
    });
}

void PasswordKeyring::write(const QString& account, const QString& password, std::function<void(bool)> done) {
    ask(Access::Write, account, password, [done](const Answer& a) { done(a.ok); });
}

void PasswordKeyring::forget(const QString& account) {
    ask(Access::Forget, account, QString(), [](const Answer&) {});
}

#include "password_keyring.moc"
