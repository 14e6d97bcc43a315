#pragma once

#include "core/formats/ini_file.h"

#include <QString>

// The data folders and icon files named by the settings file. Each folder
// ends in a separator, so a file name appended to it gives the file's path.
struct FolderSettings {
    QString iconFolder;
    QString effectFolder;
    QString iconSpecialMovePath;
    QString iconMoveTimePath;
    QString iconStopTimePath;
    QString iconTrashPath;
};

// Reads the folder and icon settings. Folders are always taken inside the
// program folder, even when the setting holds an absolute path; backslashes
// in the settings are separators.
[[nodiscard]] FolderSettings readFolderSettings(const CINIFile& settings, const QString& programFolder);

// "Tavrel.ini", "Tavrel.lof" and the like in `folder`, with one separator
// between them whether or not `folder` ends in one.
[[nodiscard]] QString fileInFolder(const QString& folder, const QString& name);
