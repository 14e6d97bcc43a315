#pragma once

#include "core/formats/outcome.h"
#include "core/model/work.h"
#include "core/project/program_folder.h"
#include "core/prompter.h"

#include <QString>

// Where saving and opening find their folders.
struct ProjectPlaces {
    ProgramFolder program;
    QString tempRoot;  // empty = the system's temporary folder
};

// The message for a file that is not a package this program can read.
inline const QString kUnreadableMessage = QStringLiteral("このファイルは読込めません");

// The most pages a package can hold and still be opened again: the reader
// takes at most 255 entries, one of which is the data entry.
inline constexpr int kMaxSavedPages = 254;

// Writes the stored pages and the posting information as a package at
// `target` (version-2 data entry) and on success makes it the project path.
// An empty target writes the exit backup instead: "QXInf.dat" in the program
// folder, with an unsigned data entry, leaving the project path alone. The
// work in memory is not changed otherwise; on failure nothing at the target
// changes and the message says why.
[[nodiscard]] Status writeProject(Work& work, const QString& target, const ProjectPlaces& places);

// "保存" (overwrite false) / "上書き保存" (true) / the exit question (false). True when a target was chosen.
[[nodiscard]] bool saveProject(Work& work, Prompter& prompter, bool overwrite, const ProjectPlaces& places);
// The exit backup "QXInf.dat" (no signature) in the program folder (ProgramFolder::fileForWriting).
[[nodiscard]] bool writeExitBackup(Work& work, Prompter& prompter, const ProjectPlaces& places);
// True when the work was replaced; the caller then refreshes the page guide and selects page 1.
[[nodiscard]] bool openProject(Work& work, Prompter& prompter, const QString& path,
                               const ProjectPlaces& places);
