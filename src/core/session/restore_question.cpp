/*
 * Goes through the left-over recovery files in the order given and asks about each through the
 * prompter. A file whose header could not be read, or whose work fails to read after a Yes, leads
 * to an offer to delete it. The first file the author agrees to restore and that reads ends the
 * walk. It is returned with its claim, so the files after it are never asked about.
 */
#include "core/session/restore_question.h"

namespace {

QString question(const RecoveryHeader& header) {
    QString text = QStringLiteral("前回終了しなかった作業があります（%1 に自動保存）。復元しますか？")
                       .arg(header.writtenAt.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
    // The project path goes on its own line below the question; a work never saved as a package
    // has none and shows only the time.
    if (!header.projectPath.isEmpty()) text += QStringLiteral("\r\r") + header.projectPath;
    return text;
}

void discard(Prompter& prompter, const LeftRecovery& left) {
    if (const Status removed = discardLeftRecovery(left); !removed.ok())
        prompter.message(removed.error(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
}

// The file is kept unless the author agrees to lose it.
void offerToDiscard(Prompter& prompter, const LeftRecovery& left, const QString& why) {
    const QString text = QStringLiteral(
                             "前回終了しなかった作業の自動保存ファイルを読込めません。\r\r%1\r%2\r\r"
                             "このファイルを削除しますか？")
                             .arg(why, left.claim.path());
    if (prompter.message(text, Prompter::Buttons::YesNo, Prompter::Icon::Exclamation) ==
        Prompter::Answer::Yes)
        discard(prompter, left);
}

std::optional<RestoredSession> ask(Prompter& prompter, LeftRecovery& left) {
    if (!left.header.ok()) {
        offerToDiscard(prompter, left, left.header.error());
        return std::nullopt;
    }
    const auto answer =
        prompter.message(question(left.header.value()), Prompter::Buttons::YesNo, Prompter::Icon::Question);
    if (answer == Prompter::Answer::No) discard(prompter, left);
    // A closed or otherwise unanswered prompt is neither Yes nor No: the file stays and the next
    // left-over is asked about.
    if (answer != Prompter::Answer::Yes) return std::nullopt;
    auto snapshot = readLeftRecovery(left);
    if (!snapshot.ok()) {
        offerToDiscard(prompter, left, snapshot.error());
        return std::nullopt;
    }
    // The claim is moved out of this entry, so the lock on the file goes on with the restored
    // session instead of being dropped with the list.
    return RestoredSession{std::move(snapshot.value()), std::move(left.claim)};
}

}  // namespace

std::optional<RestoredSession> askToRestore(Prompter& prompter, std::vector<LeftRecovery> left) {
    for (LeftRecovery& one : left)
        if (auto restored = ask(prompter, one)) return restored;
    return std::nullopt;
}
