#pragma once

#include "core/detect/panel_proposals.h"
#include "core/regions/drawing_surface.h"

// Proposals are drawn dashed in magenta, apart from the regions' blue and
// the selection's orange; the current one with a wider pen.
inline constexpr DrawStyle ProposalStyle{true, 2, 0xFF00FF, FillTransparent, 0, true};
inline constexpr DrawStyle CurrentProposalStyle{true, 4, 0xFF00FF, FillTransparent, 0, true};

// The label of proposal `index` on the canvas and in the proposal list.
[[nodiscard]] QString proposalLabel(int index);

// Draws every pending proposal in the persistent layer with its label at
// the top-left corner of its bounds, as region numbers stand.
void DrawPanelProposals(DrawingSurface& surface, const PanelProposals& proposals);
