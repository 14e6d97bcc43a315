#pragma once

#include "core/model/direction.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// One comic page. `directions` may hold more elements than `directionCount`
// (the package format stores both); readers stop at `directionCount`.
struct Page {
    std::vector<Direction> directions;
    std::int32_t directionCount = 0;
    QString imagePath;
    // Kept as the bytes that were read, so a package written back carries
    // exactly what it held; pages this version creates leave it empty.
    QByteArray spareText;

    friend bool operator==(const Page&, const Page&) = default;
};

// The page being edited. Changes reach the page list only when it is stored.
struct WorkingPage {
    std::vector<Direction> directions;
    std::int32_t directionCount = 0;
    QString imagePath;

    friend bool operator==(const WorkingPage&, const WorkingPage&) = default;
};
