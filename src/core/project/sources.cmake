# Sources of core/project, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  project/folder_settings.cpp
  project/program_folder.cpp
)
