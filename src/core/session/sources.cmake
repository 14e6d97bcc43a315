# Sources of core/session, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  session/left_recoveries.cpp
  session/recovery_claim.cpp
  session/recovery_file.cpp
  session/recovery_writer.cpp
  session/restore_question.cpp
  session/session.cpp
  session/work_change.cpp
)
