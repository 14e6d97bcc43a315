# Sources of core/regions, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  regions/edit_region.cpp
  regions/region_drawing.cpp
  regions/region_input.cpp
  regions/tools/circle_drag_tool.cpp
  regions/tools/edge_move_tool.cpp
  regions/tools/enclose_whole_image.cpp
  regions/tools/fixed_rect_tool.cpp
  regions/tools/outline_edit.cpp
  regions/tools/point_insert_tool.cpp
  regions/tools/polygon_tool.cpp
  regions/tools/rect_drag_tool.cpp
  regions/tools/region_move_tool.cpp
  regions/tools/tool_context.cpp
  regions/tools/vertex_move_tool.cpp
  regions/tool_palette.cpp
)
