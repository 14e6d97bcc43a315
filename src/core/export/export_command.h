#pragma once

#include <QString>
#include <cstdint>

#include "core/directions/effect.h"
#include "core/model/work.h"
#include "core/project/program_folder.h"
#include "core/prompter.h"

// The folder picker. The chosen folder's path without surrounding blanks;
// empty when the author cancelled.
[[nodiscard]] QString browseForFolder(Prompter& prompter, const QString& prompt);

// Tells the author, when `count` is not 0, that so many stop times did not
// fit the property file and were written at its limit.
void warnClampedStopTimes(Prompter& prompter, std::int64_t count);

struct ExportOutcome {
    enum class Kind { Cancelled, Done, Failed };
    Kind kind = Kind::Cancelled;
    QString folder;  // the export folder, once one was chosen
};

// The export command ("変換", "全変換"): asks for a name until it is valid,
// then for an output folder that does not hold that name yet, and builds
// the viewer folder from the stored pages. The two cancel questions are the
// only ways out before anything is written; a failure is shown with the
// name of the file it concerns.
ExportOutcome exportWork(const Work& work, const EffectList& effects, Prompter& prompter,
                         const ProgramFolder& programFolder);
