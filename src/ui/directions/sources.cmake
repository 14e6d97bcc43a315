# Sources of ui/directions, listed explicitly.
list(APPEND TAVREL_UI_SOURCES
)
