# Sources of core/geometry, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  geometry/hit_test.cpp
  geometry/outline.cpp
  geometry/rounding.cpp
)
