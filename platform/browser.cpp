// The hidden browser, until its engine is built in: no browser can be made, nothing is clicked.

#include "browser.h"

int CreateBrowser() {
    return 2;
}

void DestroyBrowser() {}

void ClickStoreLink(std::string_view, std::string& html, std::string_view) {
    html.clear();
}
