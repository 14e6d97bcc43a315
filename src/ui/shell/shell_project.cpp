#include "core/project/project_files.h"
#include "ui/shell/mdi_form1.h"
#include "ui/shell/shell.h"
#include "ui/shell/status_line.h"

ProjectPlaces projectPlaces(const AppState& state) {
    return {state.program, state.tempRoot, std::make_shared<ProjectMemory>(state.editorFolder)};
}

void Shell::writeExitBackupAndLayout() {
    // A backup that could not be written has shown its message; the author
    // chose to leave, so the close goes on.
    if (session_.work().pageCount == 0) return saveLayout();
    Work backup = session_.work();
    (void)writeExitBackup(backup, prompter_, session_.places());
    saveLayout();
}

bool Shell::saveProject(bool overwrite) {
    if (!session_.save(overwrite)) return false;
    frame_->statusLine()->confirmSaved(session_.documentName());
    return true;
}
