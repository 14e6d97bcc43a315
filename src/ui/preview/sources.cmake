# Sources of ui/preview, listed explicitly.
list(APPEND TAVREL_UI_SOURCES
  preview/phase_player_driver.cpp
  preview/preview_controller.cpp
  preview/preview_stage.cpp
  preview/preview_wiring.cpp
)
