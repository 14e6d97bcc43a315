#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Every question the program asks goes through this interface: the windows
// use real dialogs, tests script the answers and read what was shown.
class Prompter {
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Icon { None, Information, Exclamation, Question, Critical };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompter() = default;

    // A message box. Without a title it carries the application's, "Tavrel".
    virtual Answer message(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                           const QString& title = QString()) = 0;
    // An input box; nothing when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title = QString(),
                                         const QString& initial = QString()) = 0;
    // File dialogs. `filter` is "description|pattern;pattern|..." as the
    // program writes it ("dat|*.dat"). Empty when cancelled. The save dialog
    // offers `suggested` (a path or a bare name) and never asks about
    // overwriting: the caller asks its own question.
    virtual QString openFileName(const QString& filter) = 0;
    virtual QString saveFileName(const QString& filter, const QString& suggested) = 0;
    // A folder picker; empty when cancelled.
    virtual QString folder(const QString& title) = 0;
    // A box for a password, its characters hidden. With `offerKeep` it also
    // offers "キーリングに保存する", and `keep` tells whether it was ticked.
    // Nothing when cancelled; a prompter that cannot ask answers so.
    struct PasswordEntry {
        QString password;
        bool keep = false;
    };
    virtual std::optional<PasswordEntry> password(const QString& /*prompt*/, const QString& /*title*/,
                                                  bool /*offerKeep*/) {
        return std::nullopt;
    }
    // A message box whose buttons carry `choices`, left to right: the index
    // of the one pressed; nothing when the box was closed. A prompter that
    // cannot ask answers so.
    virtual std::optional<int> choose(const QString& /*text*/, const QStringList& /*choices*/, Icon /*icon*/,
                                      const QString& /*title*/) {
        return std::nullopt;
    }
    // Long work (reading or writing every page image) starts or ends: the
    // windows show that the program is busy meanwhile. Nothing is asked or
    // shown while busy.
    virtual void busy(bool on) = 0;
};

// Marks the program busy for the life of the scope.
class BusyScope {
public:
    explicit BusyScope(Prompter& prompter) : prompter_(prompter) { prompter_.busy(true); }
    ~BusyScope() { prompter_.busy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Prompter& prompter_;
};

// Runs `job` with the program shown busy and gives back what it returns.
template <typename Job>
auto whileBusy(Prompter& prompter, Job&& job) {
    const BusyScope busy(prompter);
    return job();
}
