# Sources of core/ftp, listed explicitly.
list(APPEND TAVREL_CORE_SOURCES
  ftp/byte_size_text.cpp
  ftp/transfer_rate.cpp
  ftp/certificate_trust.cpp
  ftp/cftp.cpp
  ftp/curl_library.cpp
  ftp/curl_session.cpp
  ftp/failure_messages.cpp
  ftp/ftp_settings.cpp
  ftp/known_hosts.cpp
  ftp/local_tree.cpp
  ftp/publish_settings.cpp
  ftp/remote_listing.cpp
  ftp/remote_path.cpp
  ftp/remote_protocol.cpp
  ftp/server_certificate.cpp
  ftp/ssh_key_file.cpp
  ftp/ssh_login.cpp
  ftp/sync_plan.cpp
  ftp/transfer_run.cpp
  ftp/working_copy.cpp
)
