#pragma once

#include "core/formats/form_layout.h"
#include "core/formats/ini_file.h"
#include "core/project/editor_folder.h"
#include "core/project/folder_settings.h"
#include "core/project/program_folder.h"
#include "core/project/project_files.h"

// Everything the program keeps for its whole run: `main` makes one and hands
// it to the windows; tests make their own.
struct AppState {
    ProgramFolder program;
    CINIFile settings;
    FolderSettings folders;
    CFormLayout layout;
    // Where the working folder is made; empty = the system's temporary folder.
    QString tempRoot;
    // This editor's own folder inside the working folder; made by main at
    // start. Without one, the project places make it on first need.
    std::shared_ptr<EditorFolder> editorFolder;
};

// The first steps of start-up: the settings object pointed at "Tavrel.ini"
// in the program folder and the folder and icon settings read from it. The
// work itself belongs to the session, which starts with the viewer stage at
// 800 x 550.
[[nodiscard]] AppState startingState(const ProgramFolder& program);

// Makes this editor's folder, which removes the folders of editors that no
// longer run but those `keep` names. A failure (a working folder that is not
// safe to use) is told by the first save, open or preview that needs it.
void makeEditorFolder(AppState& state, const QStringList& keep = QStringList());

// Where saving and opening find their folders. Each call starts a memory of
// its own (the package held, the folder last used): one editor makes it once.
[[nodiscard]] ProjectPlaces projectPlaces(const AppState& state);
