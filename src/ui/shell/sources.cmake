# Sources of ui/shell, listed explicitly.
list(APPEND TAVREL_UI_SOURCES
)
