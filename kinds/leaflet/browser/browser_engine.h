#pragma once
// The hidden browser's engine: Qt WebEngine, built into its own shared module
// (libhl_browser.so beside the executable, made from webengine/) so that the program loads the
// engine, with its Chromium, only when a browser is first made. This is the whole interface
// between the module and browser.cpp: one table of plain functions, texts in UTF-8, found by the
// exported name kBrowserEngineSymbol.

#include <cstddef>

// Raised whenever the table changes, so that a module of another build is refused.
constexpr int kBrowserEngineVersion = 1;
constexpr const char* kBrowserEngineSymbol = "hl_browser_engine";

extern "C" {

struct HlBrowserCookie {
    const char* domain; // with a leading "." when sub-domains share the cookie
    const char* path;
    const char* name;
    const char* value;
    long long expires; // seconds since 1970; 0 ends with the session
    int secure;
    int httpOnly;
};

typedef void (*HlBrowserTextSink)(void* user, const char* text, std::size_t size);
// `removed` is 1 for a cookie the page has deleted.
typedef void (*HlBrowserCookieSink)(void* user, const HlBrowserCookie* cookie, int removed);

// Results: the page finished loading, it failed (an error, or its renderer ended), the time ran
// out, no link matched (nothing was clicked).
enum { HL_BROWSER_LOADED = 0, HL_BROWSER_FAILED = 1, HL_BROWSER_LATE = 2, HL_BROWSER_NO_LINK = 3 };

struct HlBrowserEngine {
    int version; // kBrowserEngineVersion
    // A new browser, silent and with an empty cookie store kept in memory only; null on failure.
    void* (*create)(void);
    void (*destroy)(void* browser);
    void (*setCookie)(void* browser, const HlBrowserCookie* cookie);
    // Opens the address and waits for the page: one of the results above.
    int (*load)(void* browser, const char* url, int timeoutMs);
    // Clicks the last element with the tag "A" whose inner text is exactly `text` (the page's
    // own script does it) and waits for the page the click opens: one of the results above.
    int (*clickLastLink)(void* browser, const char* text, int timeoutMs);
    // Hands the inner HTML of the page's body to the sink: one of the results above.
    int (*bodyHtml)(void* browser, int timeoutMs, HlBrowserTextSink sink, void* user);
    // Hands every cookie the browser holds, and every one it has deleted, to the sink.
    void (*cookies)(void* browser, HlBrowserCookieSink sink, void* user);
};

// Exported by the module under kBrowserEngineSymbol.
typedef const HlBrowserEngine* (*HlBrowserEngineEntry)(void);

} // extern "C"
