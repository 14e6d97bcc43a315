# Sources of ui/export, listed explicitly.
list(APPEND TAVREL_UI_SOURCES
)
