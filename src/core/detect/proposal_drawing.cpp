/*
 * Draws each pending proposal as a polyline, with points mapped through ZtoP and the current
 * proposal in the wider style. The label goes at the anchor regionNumberAnchor gives for a region
 * built from the same outline.
 */
#include "core/detect/proposal_drawing.h"

#include "core/regions/region_numbers.h"

QString proposalLabel(int index) {
    // Numbers start at 1, so index 0 is labelled with 1.
    return QStringLiteral("候補%1").arg(index + 1);
}

void DrawPanelProposals(DrawingSurface& surface, const PanelProposals& proposals) {
    const std::vector<PanelProposals::Proposal>& all = proposals.all();
    for (int i = 0; i < int(all.size()); ++i) {
        if (!proposals.isPending(i)) continue;
        const Direction region = Direction::region(all[std::size_t(i)].outline);
        std::vector<Point> mapped;
        for (const Point& p : all[std::size_t(i)].outline) mapped.push_back(surface.ZtoP(p));
        surface.drawOutline({SurfaceOutline::Form::Polyline, std::move(mapped)},
                            i == proposals.current() ? CurrentProposalStyle : ProposalStyle);
        // The region is built only to find the anchor; without an anchor no label is drawn.
        if (const std::optional<Point> anchor = regionNumberAnchor(region))
            surface.drawLabel(surface.ZtoP(*anchor), proposalLabel(i));
    }
}
