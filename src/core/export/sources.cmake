# Sources of core/export, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  export/export_command.cpp
  export/export_folder.cpp
  export/export_name.cpp
)
