# Sources of ui/canvas, listed explicitly.
list(APPEND TAVREL_UI_SOURCES
)
