/*
 * Streams the player's side file of phase kinds: open starts the JSON text, add collects kinds and
 * flush sends each full block to the file, and commit closes the text with the page starts and
 * puts the file in place only when no write failed.
 */
#include "core/phases/phase_kinds.h"

QString phaseKindFileFor(const QString& propertyFile) {
    const QString suffix = QStringLiteral(".prop");
    // For example, "a.prop" gives "a.phases.json", while "a.txt" keeps its suffix and gives
    // "a.txt.phases.json".
    const QString stem = propertyFile.endsWith(suffix) ? propertyFile.chopped(suffix.size()) : propertyFile;
    return stem + QStringLiteral(".phases.json");
}

bool PhaseKindFile::open() {
    if (!file_.open()) return false;
    buffer_ = R"({"version":1,"kinds":")";
    return true;
}

void PhaseKindFile::flush() {
    const auto size = static_cast<qint64>(buffer_.size());
    // The failure sticks, so one lost block makes commit fail even when later writes succeed.
    failed_ = failed_ || file_.device().write(buffer_.data(), size) != size;
    buffer_.clear();
}

bool PhaseKindFile::commit() {
    buffer_ += R"(","pageStarts":[)";
    for (std::size_t i = 0; i < pageStarts_.size(); ++i) {
        if (i > 0) buffer_ += ',';
        buffer_ += std::to_string(pageStarts_[i]);
    }
    buffer_ += "]}";
    flush();
    return !failed_ && file_.commit();
}
