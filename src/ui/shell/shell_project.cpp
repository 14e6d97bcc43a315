#include "core/project/project_files.h"
#include "ui/shell/shell.h"

namespace {

ProjectPlaces places(const AppState& state) { return {state.program, state.tempRoot}; }

}  // namespace

bool Shell::openProject(const QString& path) {
    return ::openProject(state_.work, prompter_, path, places(state_));
}

bool Shell::saveProject(bool overwrite) {
    return ::saveProject(state_.work, prompter_, overwrite, places(state_));
}

bool Shell::saveBeforeClosing() {
    // The save reports a chosen name even when writing then failed; the
    // program must not close over a work that was not saved. A written
    // package becomes the project path, so the path tells the two apart.
    Work& work = state_.work;
    const QString previous = work.projectPath;
    work.projectPath.clear();
    const bool chosen = ::saveProject(work, prompter_, false, places(state_));
    const bool written = chosen && !work.projectPath.isEmpty();
    if (!written) work.projectPath = previous;
    return written;
}

void Shell::writeExitBackupAndLayout() {
    // A backup that could not be written has shown its message; the author
    // chose to leave, so the close goes on.
    (void)writeExitBackup(state_.work, prompter_, places(state_));
    saveLayout();
}
