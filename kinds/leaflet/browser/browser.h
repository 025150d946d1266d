#pragma once
// The hidden web browser that chooses the store on the leaflet site (its store search works only
// by script). It is a page that no window shows (the engine needs none), it shows no dialogs, and
// it shares the downloads' cookie store, so the store chosen in it is the store later downloads
// see. Every wait is bounded by the download timeout and keeps the windows painting. Texts are
// Windows-1250.

#include <filesystem>
#include <string>
#include <string_view>

struct HlBrowserEngine;

// Creates the browser: 0, or 2 when it could not be made (also when its engine module or Qt
// WebEngine is not installed). 1 (no window for it) does not occur, as it needs no window.
int CreateBrowser();
// Releases the browser; nothing happens when there is none.
void DestroyBrowser();
// Opens the store search of `site` (no trailing slash), clicks the last link whose text is
// exactly `linkText` and waits for the page it opens: `html` is that page's body, empty when
// nothing was clicked or a page did not finish loading in time. The browser is released on
// every path.
void ClickStoreLink(std::string_view site, std::string& html, std::string_view linkText);

// The browser's engine is a module of its own, loaded when the first browser is made: by default
// "libhl_browser.so" in the program folder. SetBrowserModule names another file (tests, whose
// programs live elsewhere); an empty path returns to the default.
void SetBrowserModule(const std::filesystem::path& module);
std::filesystem::path BrowserModule();
// The engine of the module file, loaded (and kept for the rest of the process); nullptr when the
// file is missing or is not an engine module of this build.
const HlBrowserEngine* LoadBrowserEngine(const std::filesystem::path& module);
