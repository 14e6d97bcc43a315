# Sources of core/export, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
)
