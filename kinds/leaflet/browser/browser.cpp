// The hidden browser: the engine module is loaded on first use, the browser borrows the
// downloads' cookies before it opens the store search and gives its cookies back afterwards.

#include "kinds/leaflet/browser/browser.h"

#include "common/cp1250.h"
#include "common/download.h"
#include "common/paths.h"
#include "kinds/leaflet/browser/browser_engine.h"
#include "kinds/leaflet/browser/netscape_cookie.h"
#include "platform/dynamic_symbol.h"

#include <QGuiApplication>
#include <QOpenGLContext>

#include <algorithm>
#include <climits>
#include <vector>

// Qt GUI's own setter of the context that every OpenGL context of the process shares with:
// exported by the library, though not declared in its public headers.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

constexpr const char* kModuleName = "libhl_browser.so";
constexpr std::string_view kStoreSearch =
    "/aktualni-letaky?region=b&district=&shop_search_tab=shop-search-advanced";

std::filesystem::path& ModuleOverride() {
    static std::filesystem::path module;
    return module;
}

// Qt WebEngine needs a context that all OpenGL contexts share, normally made when the
// application starts (Qt::AA_ShareOpenGLContexts); without it the engine fails as it starts. The
// program makes it here, only when a browser is first made, and not at every start, where it
// would cost some 50 ms. It is released with the application.
void ShareOpenGlContexts() {
    if (QOpenGLContext::globalShareContext() || !qobject_cast<QGuiApplication*>(qApp)) return;
    auto* context = new QOpenGLContext;
    // Creating fails where there is no OpenGL (the offscreen platform): the engine then draws
    // without it, which a page nobody sees does not miss.
    context->create();
    qt_gl_set_global_share_context(context);
    qAddPostRoutine([] {
        QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
        delete shared;
    });
}

// The engine of the module BrowserModule() names, loaded on first use; until a load succeeds
// every call tries again (a failed try costs only a look at the file).
const HlBrowserEngine* Engine() {
    static std::filesystem::path loadedFrom;
    static const HlBrowserEngine* engine = nullptr;
    const std::filesystem::path module = BrowserModule();
    if (!engine || module != loadedFrom) {
        engine = LoadBrowserEngine(module);
        loadedFrom = module;
    }
    return engine;
}

// The browser and the engine that made it.
struct State {
    const HlBrowserEngine* engine = nullptr;
    void* browser = nullptr;
};

State& Current() {
    static State state;
    return state;
}

// Releases the browser however ClickStoreLink ends.
struct BrowserScope {
    BrowserScope() = default;
    BrowserScope(const BrowserScope&) = delete;
    BrowserScope& operator=(const BrowserScope&) = delete;
    ~BrowserScope() { DestroyBrowser(); }
};

int TimeoutMs() {
    const auto ms = DownloadTimeout().count();
    return static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX));
}

void GiveCookies(const HlBrowserEngine& engine, void* browser) {
    for (const std::string& line : DownloadCookies()) {
        const auto c = ParseNetscapeCookie(line);
        if (!c) continue;
        const std::string domain = (c->subdomains ? "." : "") + c->domain;
        const HlBrowserCookie cookie{domain.c_str(),     c->path.c_str(), c->name.c_str(),
                                     c->value.c_str(),   c->expires,      c->secure ? 1 : 0,
                                     c->httpOnly ? 1 : 0};
        engine.setCookie(browser, &cookie);
    }
}

void TakeCookies(const HlBrowserEngine& engine, void* browser) {
    std::vector<std::string> lines;
    engine.cookies(
        browser,
        [](void* user, const HlBrowserCookie* c, int removed) {
            TNetscapeCookie cookie;
            std::string_view domain = c->domain;
            cookie.subdomains = domain.starts_with('.');
            if (cookie.subdomains) domain.remove_prefix(1);
            cookie.domain = domain;
            cookie.path = c->path;
            cookie.secure = c->secure != 0;
            cookie.httpOnly = c->httpOnly != 0;
            // A deleted cookie goes back as one that expired long ago, which removes it.
            cookie.expires = removed ? 1 : c->expires;
            cookie.name = c->name;
            cookie.value = c->value;
            static_cast<std::vector<std::string>*>(user)->push_back(FormatNetscapeCookie(cookie));
        },
        &lines);
    if (!lines.empty()) AddDownloadCookies(lines);
}

} // namespace

const HlBrowserEngine* LoadBrowserEngine(const std::filesystem::path& module) {
    // Before the engine's library is loaded: it looks for the shared context as it loads.
    ShareOpenGlContexts();
    // Never unloaded: Chromium cannot be stopped and started again in one process.
    return LoadModuleTable<HlBrowserEngine>(module.c_str(), kBrowserEngineSymbol,
                                            kBrowserEngineVersion);
}

void SetBrowserModule(const std::filesystem::path& module) {
    ModuleOverride() = module;
}

std::filesystem::path BrowserModule() {
    const std::filesystem::path& chosen = ModuleOverride();
    return chosen.empty() ? ProgramFolder() / kModuleName : chosen;
}

int CreateBrowser() {
    State& s = Current();
    if (s.browser) return 0;
    const HlBrowserEngine* engine = Engine();
    if (!engine) return 2;
    s.browser = engine->create();
    if (!s.browser) return 2;
    s.engine = engine;
    return 0;
}

void DestroyBrowser() {
    State& s = Current();
    if (!s.browser) return;
    s.engine->destroy(s.browser);
    s = State();
}

void ClickStoreLink(std::string_view site, std::string& html, std::string_view linkText) {
    html.clear();
    if (CreateBrowser() != 0) return;
    const BrowserScope release;
    const HlBrowserEngine& engine = *Current().engine;
    void* browser = Current().browser;
    const int timeout = TimeoutMs();

    GiveCookies(engine, browser);
    const std::string url = Cp1250ToUtf8(std::string(site) + std::string(kStoreSearch));
    if (engine.load(browser, url.c_str(), timeout) == HL_BROWSER_LOADED &&
        engine.clickLastLink(browser, Cp1250ToUtf8(linkText).c_str(), timeout) ==
            HL_BROWSER_LOADED) {
        std::string body;
        const int read = engine.bodyHtml(
            browser, timeout,
            [](void* user, const char* text, std::size_t size) {
                static_cast<std::string*>(user)->assign(text, size);
            },
            &body);
        if (read == HL_BROWSER_LOADED) html = Utf8ToCp1250(body);
    }
    // The store chosen is a cookie: the downloads that follow must send it.
    TakeCookies(engine, browser);
}
