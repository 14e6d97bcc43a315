/*
 * Resolves the folders named by the settings under the program folder and the icon files inside
 * the icon folder, and joins a folder and a file name with one separator.
 */
#include "core/project/folder_settings.h"

#include <QDir>

namespace {

QString subfolder(const QString& programFolder, QString setting) {
    setting.replace(u'\\', u'/');
    // Example: program folder "/opt/t" with "icons" gives "/opt/t/icons/", and with "/abs" the
    // join "/opt/t//abs" is cleaned to "/opt/t/abs/".
    return QDir::cleanPath(programFolder + u'/' + setting) + u'/';
}

}  // namespace

FolderSettings readFolderSettings(const CINIFile& settings, const QString& programFolder) {
    FolderSettings f;
    f.iconFolder = subfolder(programFolder, settings.getStringValue("Icons", "ICON_DIR", "icons"));
    f.effectFolder = subfolder(programFolder, settings.getStringValue("MoveData", "MOVE_DATA_DIR", "moveData"));
    f.iconSpecialMovePath = f.iconFolder + settings.getStringValue("icons", "ICON_SPECIAL_MOVE", "");
    f.iconMoveTimePath = f.iconFolder + settings.getStringValue("icons", "ICON_MOVE_TIME", "");
    f.iconStopTimePath = f.iconFolder + settings.getStringValue("icons", "ICON_STOP_TIME", "");
    f.iconTrashPath = f.iconFolder + settings.getStringValue("icons", "ICON_TRASH", "");
    return f;
}

QString fileInFolder(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder + name : folder + u'/' + name;
}
