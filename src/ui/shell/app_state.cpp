/*
 * Builds the program's start-up state from its program folder and makes the editor's working
 * folder, leaving it unset when creation fails.
 */
#include "ui/shell/app_state.h"

AppState startingState(const ProgramFolder& program) {
    AppState state;
    state.program = program;
    state.settings.iniFileName = fileInFolder(program.path, QStringLiteral("Tavrel.ini"));
    state.folders = readFolderSettings(state.settings, program.path);
    return state;
}

void makeEditorFolder(AppState& state, const QStringList& keep) {
    const auto folder = EditorFolder::create(state.tempRoot, keep);
    if (folder.ok()) state.editorFolder = folder.value();
}
