# Sources of ui/posting, listed explicitly.
list(APPEND TAVREL_UI_SOURCES
  posting/form_ftp.cpp
)
