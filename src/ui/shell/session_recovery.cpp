/*
 * At construction it offers the sessions found at start for restoring. It then claims either the
 * restored session's recovery file or a new one. The writer builds each snapshot from the current
 * work and folders_. It is told changed or clean whenever the session's work or modified state
 * changes, and cleanExit marks it clean.
 */
#include "ui/shell/session_recovery.h"

#include "core/session/recovery_claim.h"
#include "core/session/restore_question.h"
#include "ui/shell/shell.h"

SessionRecovery::SessionRecovery(Shell& shell, std::vector<LeftRecovery> left) : shell_(shell) {
    Session& session = shell.session();
    if (const auto& folder = shell.state().editorFolder) folders_ << folder->path();
    std::optional<RecoveryClaim> claim;
    if (std::optional<RestoredSession> restored = askToRestore(shell.prompter(), std::move(left))) {
        folders_ << restored->snapshot.editorFolders;
        // The restored folders can repeat the current editor folder.
        folders_.removeDuplicates();
        session.restore(std::move(restored->snapshot.work));
        claim = std::move(restored->claim);
    } else if (auto fresh = RecoveryClaim::createIn(recoveryFolder(shell.state().program)); fresh.ok()) {
        claim = std::move(fresh.value());
    }
    // Without a recovery file of its own the editor still works; it only
    // cannot bring this session back after a crash.
    if (!claim) return;
    writer_ = std::make_unique<RecoveryWriter>(std::move(*claim), [this] {
        // The lambda reads the session and folders_ when the writer calls it, not at construction.
        return RecoverySnapshot{shell_.session().work(), folders_};
    });
    connect(&session, &Session::workChanged, this, &SessionRecovery::workChanged);
    connect(&session, &Session::modifiedChanged, this, &SessionRecovery::workChanged);
    connect(writer_.get(), &RecoveryWriter::failed, this, [this](const QString& message) {
        // Only the first failure of the session shows a message; later ones pass silently.
        if (std::exchange(failureShown_, true)) return;
        shell_.prompter().message(QStringLiteral("作業の自動保存に失敗しました。強制終了したときに作業を復元できません。\r\r") +
                                      message,
                                  Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
    });
    // Called once here, so restored work with something to lose is written at once.
    workChanged();
}

SessionRecovery::~SessionRecovery() = default;

void SessionRecovery::workChanged() {
    if (!writer_) return;
    const Session& session = shell_.session();
    // Unsaved changes or an unstored working page both count as something to lose.
    if (session.isModified() || session.workingPageUnstored())
        writer_->changed();
    else
        writer_->clean();
}

void SessionRecovery::cleanExit() {
    if (writer_) writer_->clean();
}
