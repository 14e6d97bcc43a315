# Sources of core/formats, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  formats/button_set_file.cpp
  formats/byte_reader.cpp
  formats/cp932.cpp
  formats/delimited_fields.cpp
  formats/form_layout.cpp
  formats/ini_file.cpp
)
