/*
 * These tests check readFolderSettings, which reads the icon and effect folders from the settings
 * file and resolves them inside the program folder, using "icons/" and "moveData/" when a value is
 * missing. Each icon path is its file name joined to the icon folder. fileInFolder joins a folder
 * and a file name with exactly one "/".
 */
#include "core/project/folder_settings.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderSettings, WithoutSettingsFileEverythingIsDefault) {
    TempDir dir;
    CINIFile ini;
    ini.iniFileName = dir.file("Tavrel.ini");
    const FolderSettings f = readFolderSettings(ini, "/opt/tavrel");
    EXPECT_EQ(f.iconFolder, "/opt/tavrel/icons/");
    EXPECT_EQ(f.effectFolder, "/opt/tavrel/moveData/");
    // With no settings file the icon file names are empty, so each icon path is just the icon
    // folder.
    for (const QString& icon : {f.iconSpecialMovePath, f.iconMoveTimePath, f.iconStopTimePath, f.iconTrashPath})
        EXPECT_EQ(icon, f.iconFolder);
}

TEST(FolderSettings, FolderValuesStayInsideTheProgramFolder) {
    // Trailing separators of either kind are normalised, and backslashes become "/". A value that
    // starts with a separator still resolves under the program folder, so "/abs/pics" becomes
    // "/opt/tavrel/abs/pics/".
    const std::pair<const char*, const char*> table[] = {
        {"pics", "/opt/tavrel/pics/"},
        {"pics\\", "/opt/tavrel/pics/"},
        {"pics/", "/opt/tavrel/pics/"},
        {"\\art\\pics", "/opt/tavrel/art/pics/"},
        {"/abs/pics", "/opt/tavrel/abs/pics/"},
    };
    for (const auto& [value, folder] : table) {
        TempDir dir;
        CINIFile ini;
        ini.iniFileName = dir.write("Tavrel.ini", QByteArray("[icons]\r\nicon_dir=") + value +
                                                      "\r\nICON_TRASH=trash.bmp\r\n[MOVEDATA]\r\n"
                                                      "MOVE_DATA_DIR=fx\r\n");
        const FolderSettings f = readFolderSettings(ini, "/opt/tavrel");
        EXPECT_EQ(f.iconFolder, folder) << value;
        // ICON_TRASH is joined to the resolved icon folder, whichever form the folder value took.
        EXPECT_EQ(f.iconTrashPath, QString(folder) + "trash.bmp");
        EXPECT_EQ(f.effectFolder, "/opt/tavrel/fx/");
    }
}

TEST(FolderSettings, FileInFolderPutsOneSeparator) {
    EXPECT_EQ(fileInFolder("/opt/tavrel", "Tavrel.ini"), "/opt/tavrel/Tavrel.ini");
    EXPECT_EQ(fileInFolder("/opt/tavrel/", "Tavrel.ini"), "/opt/tavrel/Tavrel.ini");
}

}  // namespace
