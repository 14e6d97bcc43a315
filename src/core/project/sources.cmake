# Sources of core/project, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  project/editor_folder.cpp
  project/folder_settings.cpp
  project/package_files.cpp
  project/package_lock.cpp
  project/program_folder.cpp
  project/project_files.cpp
  project/project_memory.cpp
  project/view_settings.cpp
  project/working_folder.cpp
)
