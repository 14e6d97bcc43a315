# Sources of core/ftp, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  ftp/cftp.cpp
  ftp/curl_library.cpp
  ftp/curl_session.cpp
  ftp/ftp_settings.cpp
  ftp/remote_path.cpp
  ftp/transfer_run.cpp
  ftp/transfer_script.cpp
  ftp/working_copy.cpp
)
