# Sources of ui/posting, listed explicitly.
list(APPEND TAVREL_UI_SOURCES
  posting/form_comi_head.cpp
  posting/form_ftp.cpp
  posting/form_promise.cpp
  posting/frm_login.cpp
  posting/password_keyring.cpp
  posting/posting_flow.cpp
  posting/posting_wiring.cpp
  posting/publish_login.cpp
  posting/publish_settings_dialog.cpp
)
