# Sources of core/model, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  model/work.cpp
)
