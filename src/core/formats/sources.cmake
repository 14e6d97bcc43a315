# Sources of core/formats, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  formats/button_set_file.cpp
  formats/byte_reader.cpp
  formats/cp932.cpp
  formats/data_entry.cpp
  formats/delimited_fields.cpp
  formats/effect_file.cpp
  formats/form_layout.cpp
  formats/ini_file.cpp
  formats/json_pull.cpp
  formats/package_container.cpp
  formats/posting_info_text.cpp
  formats/project_file.cpp
  formats/replacing_file.cpp
  formats/work_json.cpp
  formats/page_image_cache.cpp
  formats/page_image_reader.cpp
)
