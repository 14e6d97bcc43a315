# Sources of core/model, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  model/page_number.cpp
  model/page_position.cpp
  model/work.cpp
)
