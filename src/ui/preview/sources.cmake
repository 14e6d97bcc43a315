# Sources of ui/preview, listed explicitly.
list(APPEND TAVREL_UI_SOURCES
)
