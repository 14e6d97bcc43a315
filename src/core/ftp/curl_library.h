#pragma once

#include <curl/curl.h>

#include <QString>

// The libcurl entry points the FTP client uses. The library is loaded the
// first time the program talks FTP rather than when it starts: with the TLS,
// Kerberos and LDAP libraries it brings, linking it would add some thirty
// libraries to every start of the editor.
struct CurlApi {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_reset) easy_reset;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_fdset) multi_fdset;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
};

// The loaded library; nothing when it cannot be loaded.
[[nodiscard]] const CurlApi* curlApi();
// Why the library could not be loaded (empty when it was).
[[nodiscard]] QString curlLoadError();
