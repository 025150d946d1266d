#pragma once
// libcurl, loaded from "libcurl.so.4" when the first download starts instead of at program start:
// the library brings some thirty others (TLS, Kerberos, LDAP, SSH…) that a display without a
// download never needs.

#include <curl/curl.h>

// The entry points the downloads use, named after their libcurl functions without "curl_" (the
// library's header makes some of the full names macros).
struct TCurlBinding {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_share_init) share_init = nullptr;
    decltype(&::curl_share_setopt) share_setopt = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    // The update transfers (FTP): replies and sizes, command lists, a handle reused per operation.
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_reset) easy_reset = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// Loads the named library and fills every entry; false (and the binding left empty) when the
// library or any entry is missing. A loaded library stays loaded for the rest of the process.
bool LoadCurlBinding(TCurlBinding& binding, const char* libraryName = "libcurl.so.4");

// The process's libcurl, loaded and globally initialised on the first call; nullptr when it
// cannot be loaded (every download then fails as a failed transfer).
const TCurlBinding* Curl();
