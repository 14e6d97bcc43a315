# Sources of core/phases, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  phases/block_writer.cpp
  phases/image_names.cpp
  phases/phase_kinds.cpp
  phases/phase_steps.cpp
  phases/phase_text.cpp
  phases/phase_writer.cpp
)
