/*
 * Moves pages between the Work's stored page list and its single working page. loadPage copies a
 * stored page out, storeWorkingPage writes it back at currentPage or appends it, and deletePage
 * closes the gap a removed page leaves. The list's storage is never shrunk: pageCount marks how
 * much of it is in use, and slots beyond it are reused by the next append.
 */
#include "core/model/work.h"

#include <QFileInfo>

StoreResult storeWorkingPage(Work& work) {
    const WorkingPage& wp = work.workingPage;
    if (wp.directionCount <= 0) return StoreResult::Empty;

    bool appended = false;
    // An append lands at pageCount + 1 whatever currentPage was. With 3 pages and currentPage 9,
    // slot 3 is reset or added, and pageCount and currentPage both become 4.
    if (work.currentPage > work.pageCount || work.pageCount == 0) {
        if (static_cast<std::size_t>(work.pageCount) < work.pages.size())
            work.pages[static_cast<std::size_t>(work.pageCount)] = Page{};
        else
            work.pages.emplace_back();
        ++work.pageCount;
        work.currentPage = work.pageCount;
        appended = true;
    } else if (work.currentPage <= 0) {
        // No page carries this number: storing anywhere would lose a page.
        return StoreResult::NoTarget;
    }

    Page& page = work.pages[static_cast<std::size_t>(work.currentPage - 1)];
    page.directionCount = wp.directionCount;
    // Precondition: the working page holds at least directionCount directions.
    page.directions.assign(wp.directions.begin(), wp.directions.begin() + wp.directionCount);
    page.imagePath = wp.imagePath;
    return appended ? StoreResult::Appended : StoreResult::Replaced;
}

void resetWorkingPage(Work& work) {
    WorkingPage& wp = work.workingPage;
    wp.directions = {Direction::timing(KindStopTime, 1000), Direction::timing(KindMoveTime, 1000)};
    wp.directionCount = 2;
    wp.imagePath.clear();
}

void loadPage(Work& work, int index) {
    if (index < 0 || index >= work.pageCount) return;
    const Page& page = work.pages[static_cast<std::size_t>(index)];
    WorkingPage& wp = work.workingPage;
    // Clamping to the vector's size and to 0 keeps a page whose directionCount disagrees with its
    // array from being read past its end.
    const auto count = std::min<std::size_t>(page.directions.size(), std::max(0, page.directionCount));
    wp.directions.assign(page.directions.begin(), page.directions.begin() + static_cast<std::ptrdiff_t>(count));
    wp.directionCount = static_cast<std::int32_t>(count);
    wp.imagePath = page.imagePath;
}

void deletePage(Work& work, int index) {
    if (index < 0 || index >= work.pageCount) return;
    std::size_t w = 0;
    for (std::size_t j = 0; j < static_cast<std::size_t>(work.pageCount); ++j) {
        // For pages A, B, C and index 1, C moves into slot 1, giving A, C, C with pageCount 2; the
        // stale last slot stays.
        if (w != j) work.pages[w] = work.pages[j];
        if (j != static_cast<std::size_t>(index)) ++w;
    }
    --work.pageCount;
}

QStringList pageGuideLines(const Work& work) {
    QStringList lines;
    for (int i = 0; i < work.pageCount; ++i) lines << QString::number(i + 1) + QStringLiteral(" ﾍﾟｰｼﾞ");
    return lines;
}

PageImageCheck checkPageImage(const QString& imagePath) {
    // An empty path fails without touching the file system.
    if (!imagePath.isEmpty() && QFileInfo(imagePath).isFile()) return {true, {}};
    return {false, QStringLiteral("ファイルが存在しません\r\r") + imagePath};
}
