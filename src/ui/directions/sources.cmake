# Sources of ui/directions, listed explicitly.
list(APPEND TAVREL_UI_SOURCES
  directions/form_draggable_list.cpp
  directions/form_move_list.cpp
)
