#include "ui/shell/app_state.h"

AppState startingState(const ProgramFolder& program) {
    AppState state;
    state.program = program;
    state.settings.iniFileName = fileInFolder(program.path, QStringLiteral("Tavrel.ini"));
    state.folders = readFolderSettings(state.settings, program.path);
    state.work.stageWidth = 800;
    state.work.stageHeight = 550;
    return state;
}
