#pragma once

#include <QImage>
#include <vector>

#include "core/model/point.h"

// The order panels are read in: right to left then top to bottom (the
// default, as Japanese comics are read), or left to right.
enum class ReadingOrder { RightToLeft, LeftToRight };

// The panels of a page picture as closed outlines in page pixels (the last
// point repeats the first, as stored regions do), in reading order. A page
// without panel structure gives one outline round the whole picture area; a
// null picture gives none.
[[nodiscard]] std::vector<std::vector<Point>> detectPanels(const QImage& page, ReadingOrder order);
