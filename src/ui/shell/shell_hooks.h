#pragma once

#include <functional>
#include <utility>

class QWidget;

// What the shell's commands ask of the windows built elsewhere (the work
// canvas, the direction list, the preview, the export). Each window fills
// in its own entries when it is created; an entry left empty does nothing.
struct ShellHooks {
    std::function<void(bool isNew)> loadPicture;  // open a page image: new page, or replace
    std::function<void()> redrawWorkCanvas;       // page image and regions again
    std::function<void()> resizeWorkCanvas;       // fit viewport and scroll bars to the window
    std::function<void(double factor)> setZoom;   // zoom factor; surface back to the top-left corner
    std::function<void()> showPageImage;          // the working page's image on the canvas
    std::function<void()> clearWorkCanvas;        // no page picture and no drawing
    std::function<void()> encloseWholeImage;      // one region around the whole page image
    std::function<void()> rebuildDirectionList;
    std::function<void()> clearDirectionList;
    std::function<void()> runPreview;
    std::function<void(QWidget* parent)> runExport;
    // The posting path, present only when the settings name an FTP server.
    std::function<void()> runUpload;
    std::function<void()> runSendExportedFolder;
    std::function<void()> runExportAndUpload;
};

template <typename Hook, typename... Args>
void callHook(const Hook& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}
