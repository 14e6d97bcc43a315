#pragma once

#include <QString>
#include <vector>

#include "core/detect/panel_regions.h"
#include "core/model/work.h"

// A page "すべてのページで検出" gives regions to: a stored page or the
// working page.
struct PageToFill {
    static constexpr int WorkingPageIndex = -1;
    int storedIndex = WorkingPageIndex;  // 0-based
    QString imagePath;                   // the picture the panels are found on
    PanelOutlines outlines;              // what was found, once detection ran
};

// The pages with a picture and without regions, in page order. The working
// page is one of them only while it is not a stored page as stored: with
// edits not stored it stands for its stored page, which is left to the next
// "更新"; unchanged, it is given what its stored page is given.
[[nodiscard]] std::vector<PageToFill> pagesToFill(const Work& work, bool workingPageUnstored);

// Puts each page's outlines into the work where that page still shows the
// same picture and still holds no region; a working page that shows a filled
// stored page unchanged is filled alike, so "更新" keeps what was found. The
// number of pages given regions.
int fillPages(Work& work, const std::vector<PageToFill>& found, bool workingPageUnstored);
