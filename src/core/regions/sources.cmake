# Sources of core/regions, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  regions/edit_region.cpp
  regions/region_drawing.cpp
  regions/region_editor.cpp
  regions/region_input.cpp
  regions/region_numbers.cpp
  regions/tools/circle_drag_tool.cpp
  regions/tools/enclose_whole_image.cpp
  regions/tools/fixed_rect_tool.cpp
  regions/tools/polygon_tool.cpp
  regions/tools/rect_drag_tool.cpp
  regions/tools/tool_context.cpp
  regions/tool_hint.cpp
  regions/tool_palette.cpp
)
