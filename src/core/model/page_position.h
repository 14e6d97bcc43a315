#pragma once

#include <QString>

// "ページ n / m" for the status bar: the working page's number among the
// stored pages. A page past the last one is a new page that "更新" has not
// stored yet, and says so; a number that names no page shows as "-".
[[nodiscard]] QString pagePositionText(int currentPage, int pageCount);
