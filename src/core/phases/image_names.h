#pragma once

#include <QString>
#include <span>
#include <vector>

// The name each page's image has in the viewer folder's "images/phases/",
// page by page, as the property file names it and the export copies it:
// the file's own name where the property file, a URL and any server can
// carry it, else "page_<n>" with the page number and the file's plain
// extension. A name already given to another file, also in other letter
// case, gets "_2", "_3", ... before its extension. Pages showing the same
// file share its name; a page whose image file does not exist gets none.
[[nodiscard]] std::vector<QString> viewerImageNames(std::span<const QString> imagePaths);
