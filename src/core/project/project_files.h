#pragma once

#include "core/formats/outcome.h"
#include "core/model/work.h"
#include "core/project/program_folder.h"
#include "core/project/project_memory.h"
#include "core/prompter.h"

#include <QString>

#include <memory>

// Where saving and opening find their folders. Copies share one memory, so
// an editor makes these once and hands out copies.
struct ProjectPlaces {
    ProgramFolder program;
    QString tempRoot;  // empty = the system's temporary folder
    std::shared_ptr<ProjectMemory> memory = std::make_shared<ProjectMemory>();

    // The editor's folder, with a trailing separator: where the preview and
    // the uploads keep their temporary files too.
    [[nodiscard]] Outcome<QString> editorFolder() const;
};

// The message for a file that is not a package this program can read; the
// reason follows it.
inline const QString kUnreadableMessage = QStringLiteral("このファイルは読込めません");

// The most pages a package can hold and still be opened again: the reader
// takes at most 255 entries, one of which is the data entry.
inline constexpr int kMaxSavedPages = 254;

// Writes the stored pages and the posting information as a package at
// `target` (version-2 data entry) and on success makes it the project path.
// A target that exists must be a project file:
// anything else (a page image chosen by mistake) is never written over.
// An empty target writes the exit backup instead: "QXInf.dat" in the program
// folder, with an unsigned data entry, leaving the project path alone. The
// work in memory is not changed otherwise; on failure nothing at the target
// changes and the message says why.
[[nodiscard]] Status writeProject(Work& work, const QString& target, const ProjectPlaces& places);

// "保存" (overwrite false) / "上書き保存" (true) / the exit question (false). True when the package
// was written; a cancelled dialog or a failed write (its message shown) is false.
// The save dialog offers the package's own path, else "無題.dat" in the folder last used for open or save.
// A package written becomes the one this editor holds against others.
[[nodiscard]] bool saveProject(Work& work, Prompter& prompter, bool overwrite, const ProjectPlaces& places);
// The exit backup "QXInf.dat" (no signature) in the program folder (ProgramFolder::fileForWriting).
[[nodiscard]] bool writeExitBackup(Work& work, Prompter& prompter, const ProjectPlaces& places);
// True when the work was replaced; the caller then refreshes the page guide and selects page 1.
// A package opens into a new folder of the editor's own, so the images of works opened before stay
// until the editor ends. On failure the work, the package lock and the last folder are as they were.
// A package another running editor holds opens after a warning.
[[nodiscard]] bool openProject(Work& work, Prompter& prompter, const QString& path,
                               const ProjectPlaces& places);
