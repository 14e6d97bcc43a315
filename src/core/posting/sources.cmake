# Sources of core/posting, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
)
