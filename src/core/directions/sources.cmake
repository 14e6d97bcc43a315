# Sources of core/directions, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  directions/effect_folder.cpp
)
