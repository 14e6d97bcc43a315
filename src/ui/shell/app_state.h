#pragma once

#include "core/formats/form_layout.h"
#include "core/formats/ini_file.h"
#include "core/model/work.h"
#include "core/project/folder_settings.h"
#include "core/project/program_folder.h"
#include "core/regions/tool_state.h"

// Everything the program keeps for its whole run: `main` makes one and hands
// it to the windows; tests make their own.
struct AppState {
    ProgramFolder program;
    CINIFile settings;
    FolderSettings folders;
    CFormLayout layout;
    Work work;
    ToolState tools;
    // Where the working folder is made; empty = the system's temporary folder.
    QString tempRoot;
};

// The first steps of start-up: the settings object pointed at "Tavrel.ini"
// in the program folder, the folder and icon settings read from it, and the
// viewer stage at 800 x 550.
[[nodiscard]] AppState startingState(const ProgramFolder& program);
