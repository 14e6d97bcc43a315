# Sources of core/ftp, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
)
