#pragma once

#include <QImage>
#include <QPolygonF>
#include <QString>
#include <cstdint>
#include <vector>

// Synthetic comic pages with their exact panels, for scoring the panel
// detector: layouts of rows and columns drawn with QPainter, each kind
// stressing one difficulty.
namespace bench {

enum class PageKind {
    Western,    // clean rectangle grids, read left to right
    Manga,      // rows of panels, gutters from narrow to wide
    Columns,    // a tall panel beside stacked ones, and columns inside rows
    Slanted,    // slanted gutters
    Frameless,  // panels without frames
    Bleed,      // panels running off the page
    Insets,     // small framed panels inside bigger ones
    Balloons,   // balloons and captions over gutters and frames
    Dark,       // black pages
    Coloured,   // coloured paper
    Textured,   // grainy, patterned paper
    Scanned,    // turned by up to a degree, noise, JPEG at quality 70
    Splash,     // one picture over the whole page
    Large,      // 20-megapixel manga pages
};

inline constexpr PageKind AllPageKinds[] = {
    PageKind::Western,  PageKind::Manga, PageKind::Columns,  PageKind::Slanted,  PageKind::Frameless,
    PageKind::Bleed,    PageKind::Insets, PageKind::Balloons, PageKind::Dark,     PageKind::Coloured,
    PageKind::Textured, PageKind::Scanned, PageKind::Splash,  PageKind::Large};

[[nodiscard]] const char* pageKindName(PageKind kind);

struct PanelPage {
    QImage image;
    // The panels in reading order, right to left and left to right.
    std::vector<QPolygonF> rightToLeft;
    std::vector<QPolygonF> leftToRight;
    bool readLeftToRight = false;  // the order the page is meant to be read in
};

// The same seed gives the same page.
[[nodiscard]] PanelPage makePanelPage(PageKind kind, std::uint32_t seed);

}  // namespace bench
