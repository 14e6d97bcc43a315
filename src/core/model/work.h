#pragma once

#include "core/model/page.h"
#include "core/model/posting_info.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The one open work and its edit state. `main` owns one; tests make their own.
struct Work {
    // The stored pages. Storage may hold more than `pageCount` after a
    // deletion; only the first `pageCount` are meaningful.
    std::vector<Page> pages;
    std::int32_t pageCount = 0;
    WorkingPage workingPage;
    PostingInfo postingInfo;
    std::int32_t currentPage = 1;
    QString projectPath;
    std::int32_t stageWidth = 800;
    std::int32_t stageHeight = 550;

    // The stored pages in use, in page order.
    [[nodiscard]] std::vector<Page> storedPages() const {
        return {pages.begin(), pages.begin() + pageCount};
    }
};

enum class StoreResult {
    Appended,      // a new page was added at the end
    Replaced,      // the page at currentPage was overwritten
    Empty,         // the working page has no directions: nothing changed
    NoTarget,      // currentPage is 0 or below while pages exist: nothing changed
};

// Writes the working page into the page list at currentPage.
[[nodiscard]] StoreResult storeWorkingPage(Work& work);

// The working page's starting state: a 1000 ms stop, a 1000 ms move, no image.
void resetWorkingPage(Work& work);

// Copies stored page `index` (0-based) into the working page.
void loadPage(Work& work, int index);

// Removes stored page `index` (0-based); currentPage and the working page stay.
void deletePage(Work& work, int index);

// The page guide's lines: "1 ﾍﾟｰｼﾞ", "2 ﾍﾟｰｼﾞ", ...
[[nodiscard]] QStringList pageGuideLines(const Work& work);

// Whether the working page's image can be shown, and the message when not.
struct PageImageCheck {
    bool exists = false;
    QString message;  // "ファイルが存在しません" CR CR path, when missing
};
[[nodiscard]] PageImageCheck checkPageImage(const QString& imagePath);
