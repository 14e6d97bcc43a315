# Sources of core/formats, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  formats/byte_reader.cpp
  formats/cp932.cpp
  formats/effect_file.cpp
)
