# Sources of ui/shell, listed explicitly.
list(APPEND TAVREL_UI_SOURCES
  shell/canvas_wiring.cpp
  shell/editor.cpp
  shell/app_state.cpp
  shell/form_bt.cpp
  shell/form_btn_use.cpp
  shell/form_main.cpp
  shell/history_window.cpp
  shell/mdi_form1.cpp
  shell/open_windows.cpp
  shell/program_font.cpp
  shell/session_recovery.cpp
  shell/shell.cpp
  shell/shell_project.cpp
  shell/sharp_bitmap.cpp
  shell/status_line.cpp
  shell/tool_window.cpp
)
