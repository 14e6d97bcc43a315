#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "core/directions/effect.h"
#include "core/model/page.h"
#include "core/phases/phase_text.h"

// Everything one export needs; the pages are the stored ones.
struct ExportJob {
    std::span<const Page> pages;
    QString title;
    const EffectList* effects = nullptr;
    StageSize stage;
    QString templateFolder;  // the program folder's "java-data"
    QString outputFolder;    // where the new folder is made
    QString name;            // the export name: the new folder and "<name>.prop"
};

struct ExportResult {
    bool ok = false;
    QString error;   // the message for the author, naming the failing file
    QString folder;  // the export folder
    std::int64_t clampedStopTimes = 0;
};

// The export folder for `name` inside `outputFolder`.
[[nodiscard]] QString exportFolderPath(const QString& outputFolder, const QString& name);

// Whether anything (file, folder or link) already has the export folder's name.
[[nodiscard]] bool exportTargetExists(const QString& outputFolder, const QString& name);

// Builds the viewer folder: the template copied, the property file with the
// player's side file "<name>.phases.json", the page images in
// "images/phases/" under the names the property file gives them, and
// "index.html" with its markers filled in.
// The template and every page image are checked before anything is
// written; a failure on the way removes the half-made folder, so nothing
// is left that a later export with the same name would trip over.
[[nodiscard]] ExportResult writeExportFolder(const ExportJob& job);

// The page template rewritten line by line: the first title marker of each
// line becomes `title` (ASCII, so right in any encoding), then the first
// property marker becomes `propertyFile`. Every line is written as CR LF
// followed by the line, and one more CR LF ends the page. A UTF-8
// byte-order mark stays at the very start.
[[nodiscard]] QByteArray rewriteIndexPage(const QByteArray& page, const QByteArray& title,
                                          const QByteArray& propertyFile);

// `text` as HTML text in ASCII alone: the characters HTML gives a meaning to
// and every character beyond ASCII written as references ("&#12354;"), so a
// page shows it right whatever charset a server declares for it. Control
// characters, which a title line cannot show, become blanks.
[[nodiscard]] QByteArray asciiHtmlText(const QString& text);
