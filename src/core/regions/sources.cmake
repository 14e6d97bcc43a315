# Sources of core/regions, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  regions/tool_palette.cpp
)
