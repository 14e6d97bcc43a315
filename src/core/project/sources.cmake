# Sources of core/project, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  project/folder_settings.cpp
  project/package_files.cpp
  project/program_folder.cpp
  project/project_files.cpp
  project/working_folder.cpp
)
