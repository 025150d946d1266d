/*
 * Opens libcurl at run time and fills a table of function pointers from it, and keeps one
 * process-wide table that is loaded and globally initialised on first use. LoadCurlBinding fills a
 * local copy and hands it over only when every symbol has resolved, so callers see either a
 * complete table or an empty one.
 */
#include "common/curl_binding.h"

#include <dlfcn.h>

#include "platform/dynamic_symbol.h"

bool LoadCurlBinding(TCurlBinding& binding, const char* libraryName) {
    binding = TCurlBinding{};
    // Never closed: handles, the share and libcurl's global state live to the end of the process.
    void* handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) return false;
    TCurlBinding b;
    // Every symbol is still looked up after one fails, because &= does not short-circuit; the
    // result only says whether all were found.
    bool all = true;
    all &= ResolveSymbol(handle, "curl_global_init", b.global_init);
    all &= ResolveSymbol(handle, "curl_share_init", b.share_init);
    all &= ResolveSymbol(handle, "curl_share_setopt", b.share_setopt);
    all &= ResolveSymbol(handle, "curl_easy_init", b.easy_init);
    all &= ResolveSymbol(handle, "curl_easy_setopt", b.easy_setopt);
    all &= ResolveSymbol(handle, "curl_easy_cleanup", b.easy_cleanup);
    all &= ResolveSymbol(handle, "curl_multi_init", b.multi_init);
    all &= ResolveSymbol(handle, "curl_multi_add_handle", b.multi_add_handle);
    all &= ResolveSymbol(handle, "curl_multi_remove_handle", b.multi_remove_handle);
    all &= ResolveSymbol(handle, "curl_multi_perform", b.multi_perform);
    all &= ResolveSymbol(handle, "curl_multi_poll", b.multi_poll);
    all &= ResolveSymbol(handle, "curl_multi_info_read", b.multi_info_read);
    all &= ResolveSymbol(handle, "curl_multi_cleanup", b.multi_cleanup);
    all &= ResolveSymbol(handle, "curl_easy_getinfo", b.easy_getinfo);
    all &= ResolveSymbol(handle, "curl_easy_reset", b.easy_reset);
    all &= ResolveSymbol(handle, "curl_slist_append", b.slist_append);
    all &= ResolveSymbol(handle, "curl_slist_free_all", b.slist_free_all);
    if (!all) {
        dlclose(handle);
        return false;
    }
    binding = b;
    return true;
}

const TCurlBinding* Curl() {
    // Thread-safe once: downloads may start on any thread.
    static const TCurlBinding* const loaded = []() -> const TCurlBinding* {
        // The table is static, so the returned pointer stays valid for the rest of the process.
        static TCurlBinding binding;
        // A failed load or a failed global initialisation is kept as nullptr, so later calls do
        // not try again.
        if (!LoadCurlBinding(binding)) return nullptr;
        if (binding.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        return &binding;
    }();
    return loaded;
}
