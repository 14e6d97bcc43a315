# Sources of core/detect, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  detect/convex_piece.cpp
  detect/gutter_search.cpp
  detect/ink_map.cpp
  detect/pages_to_fill.cpp
  detect/panel_proposals.cpp
  detect/panel_regions.cpp
  detect/picture_panels.cpp
  detect/proposal_drawing.cpp
  detect/reading_order_setting.cpp
  detect/inset_search.cpp
  detect/panel_detector.cpp
  detect/panel_outline.cpp
)
