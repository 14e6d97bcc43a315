# Sources of ui/directions, listed explicitly.
list(APPEND TAVREL_UI_SOURCES
  directions/canvas_direction_host.cpp
  directions/direction_list_widget.cpp
  directions/direction_wiring.cpp
  directions/draggable_list.cpp
  directions/draggable_list_item.cpp
  directions/effect_list_widget.cpp
  directions/form_draggable_list.cpp
  directions/form_move_list.cpp
  directions/form_number_input.cpp
  directions/list_font.cpp
  directions/tool_strip_icons.cpp
)
