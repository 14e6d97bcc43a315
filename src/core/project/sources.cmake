# Sources of core/project, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  project/program_folder.cpp
)
