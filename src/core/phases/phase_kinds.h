#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/formats/replacing_file.h"

// What a written phase is, as the player's side file tells it.
enum class PhaseKind : char {
    Region = 'r',  // a region the author drew; its stop time rests on it
    Glide = 'g',   // an interpolated step of a move into the next region
    Effect = 'e',  // a step an effect made
};

// The side file that goes with a property file: its final ".prop" replaced
// by ".phases.json", where the player looks for it.
[[nodiscard]] QString phaseKindFileFor(const QString& propertyFile);

// The side file {"version":1,"kinds":"…","pageStarts":[…]}: one kind per
// written phase, in the property file's order, and each page's first phase.
// The kinds go to the file a block at a time as the phases are written, so a
// long work costs it one number a page, not one byte a phase. The property
// file's bytes do not depend on it; a player without it plays as before.
class PhaseKindFile {
public:
    explicit PhaseKindFile(const QString& path) : file_(path) {}

    [[nodiscard]] bool open();
    // The next phase is the first of a new page.
    void startPage(std::int64_t firstPhase) { pageStarts_.push_back(firstPhase); }
    // Inline: it runs for every phase.
    void add(PhaseKind kind) {
        buffer_.push_back(static_cast<char>(kind));
        if (buffer_.size() >= kFlushBytes) flush();
    }
    // Ends the text and puts the file in place; false when any write failed.
    [[nodiscard]] bool commit();
    [[nodiscard]] QString errorString() const { return file_.errorString(); }

private:
    static constexpr std::size_t kFlushBytes = 64 * 1024;
    void flush();

    ReplacingFile file_;
    std::string buffer_;
    std::vector<std::int64_t> pageStarts_;
    bool failed_ = false;
};
