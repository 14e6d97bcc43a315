# Sources of ui/detect, listed explicitly.
list(APPEND TAVREL_UI_SOURCES
  detect/all_pages_detection.cpp
  detect/panel_detection_commands.cpp
  detect/panel_detection_worker.cpp
  detect/panel_proposal_window.cpp
)
