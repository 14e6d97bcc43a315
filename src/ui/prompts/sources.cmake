# Sources of ui/prompts, listed explicitly.
list(APPEND TAVREL_UI_SOURCES
  prompts/qt_prompter.cpp
)
