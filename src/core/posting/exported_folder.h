#pragma once

#include <QString>

// Whether `folder` looks like a folder an export made: it holds the page
// "index.html", the viewer script "lumaplay.js", the folder "images" and the
// property file named after the folder itself ("<name>.prop").
[[nodiscard]] bool isExportedFolder(const QString& folder);
