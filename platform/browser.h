#pragma once
// The hidden web browser that chooses the store on the leaflet site (its store search works only
// by script). It runs in an invisible window, shows no dialogs, and shares the downloads' cookie
// store, so the store chosen in it is the store later downloads see. Every wait is bounded by the
// download timeouts. Texts are Windows-1250.

#include <string>
#include <string_view>

// Creates the browser in its hidden window: 0, 1 the window could not be made, 2 the browser
// could not be made (also when the browser library is not installed).
int CreateBrowser();
// Releases the browser and its window; nothing happens when there is none.
void DestroyBrowser();
// Opens the store search of `site` (no trailing slash), clicks the last link whose text is
// exactly `linkText` and waits for the page it opens: `html` is that page's body, empty when
// nothing was clicked or a page did not finish loading in time. The browser is released on
// every path.
void ClickStoreLink(std::string_view site, std::string& html, std::string_view linkText);
