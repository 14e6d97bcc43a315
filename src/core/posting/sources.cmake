# Sources of core/posting, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  posting/banner_jpeg.cpp
  posting/exported_folder.cpp
  posting/genre_lists.cpp
  posting/login_rules.cpp
  posting/posting_procedures.cpp
  posting/posting_settings.cpp
  posting/upload_names.cpp
)
