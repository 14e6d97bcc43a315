# Sources of ui/canvas, listed explicitly.
list(APPEND TAVREL_UI_SOURCES
  canvas/canvas_surface.cpp
  canvas/canvas_navigation.cpp
  canvas/mouse_codes.cpp
  canvas/region_keys.cpp
  canvas/work_canvas.cpp
)
