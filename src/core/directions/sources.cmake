# Sources of core/directions, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  directions/direction_item_geometry.cpp
  directions/direction_list_editor.cpp
  directions/direction_list_ops.cpp
  directions/drag_source.cpp
  directions/draggable_list_model.cpp
  directions/effect_folder.cpp
  directions/number_input.cpp
  directions/page_miniature.cpp
)
