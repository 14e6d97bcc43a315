# Sources of core/preview, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  preview/mask_polygon.cpp
  preview/phase_frame.cpp
  preview/phase_player.cpp
  preview/preview_build.cpp
  preview/property_reader.cpp
  preview/property_values.cpp
)
