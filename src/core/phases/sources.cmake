# Sources of core/phases, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
)
