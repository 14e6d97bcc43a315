# Sources of core/geometry, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
)
