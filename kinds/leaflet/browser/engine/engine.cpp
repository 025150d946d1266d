// The hidden browser's engine in the shared module: an off-the-record profile and one silent
// page without any view (Qt WebEngine loads and runs a page that nobody shows, so no window is
// made at all). Every wait runs the program's event loop, without user input, until its event
// comes or its time is up.

#include "kinds/leaflet/browser/browser_engine.h"
#include "kinds/leaflet/browser/engine/silent_page.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkCookie>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineScript>

#include <climits>
#include <map>
#include <memory>
#include <tuple>
#include <unistd.h>

namespace {

// A cookie's identity in the store.
using CookieKey = std::tuple<QByteArray, QString, QString>; // name, domain, path

struct Browser {
    std::unique_ptr<QWebEngineProfile> profile;
    std::unique_ptr<SilentPage> page; // released before its profile
    int loadsFinished = 0;
    bool lastLoadOk = false;
    bool rendererEnded = false;
    std::map<CookieKey, std::pair<QNetworkCookie, bool>> cookies; // cookie, still held
};

// The outcome of a script, shared with its callback: a wait that gave up returns while the
// callback may still come.
struct ScriptResult {
    bool done = false;
    QVariant value;
};

// Runs events until `done` or the deadline; true when `done`.
template <typename Done> bool WaitFor(Done done, QDeadlineTimer deadline) {
    QEventLoop loop;
    // Wakes the loop when the time is up, as no other event may come. Armed again on every
    // round with the time left, to the millisecond: a coarse timer may fire a little early and
    // leave the loop asleep past the deadline.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, &loop, [] {});
    while (!done()) {
        const qint64 left = deadline.remainingTime();
        if (left == 0) return false;
        wake.start(static_cast<int>(std::min<qint64>(left, INT_MAX)));
        loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Waits for a load that finishes after `before` loads had finished.
int WaitForLoad(Browser& b, int before, QDeadlineTimer deadline) {
    if (!WaitFor([&] { return b.loadsFinished > before || b.rendererEnded; }, deadline))
        return HL_BROWSER_LATE;
    return b.lastLoadOk && !b.rendererEnded ? HL_BROWSER_LOADED : HL_BROWSER_FAILED;
}

// Runs the script in a world of its own (the page's own scripts cannot change what it sees of
// the document) and waits for its value; an invalid value when it failed or came too late.
QVariant RunScript(Browser& b, const QString& script, QDeadlineTimer deadline) {
    auto result = std::make_shared<ScriptResult>();
    b.page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                          [result](const QVariant& value) {
                              result->value = value;
                              result->done = true;
                          });
    if (!WaitFor([&] { return result->done || b.rendererEnded; }, deadline)) return {};
    return result->value;
}

// The text as a script string literal.
QString ScriptString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

void TrackCookie(Browser& b, const QNetworkCookie& cookie, bool held) {
    b.cookies[{cookie.name(), cookie.domain(), cookie.path()}] = {cookie, held};
}

void* Create() {
    if (!QCoreApplication::instance()) return nullptr;
    auto b = std::make_unique<Browser>();
    // Chromium refuses to run as root with its sandbox on, so a root session (as on a build
    // machine) turns it off, and only that. The engine reads the switch as it starts, with the
    // first profile; it is taken away again so that programs started later do not inherit it.
    constexpr const char* kNoSandbox = "QTWEBENGINE_DISABLE_SANDBOX";
    const bool noSandbox = geteuid() == 0 && !qEnvironmentVariableIsSet(kNoSandbox);
    if (noSandbox) qputenv(kNoSandbox, "1");
    // Without a storage name the profile is off the record: nothing is written anywhere.
    b->profile = std::make_unique<QWebEngineProfile>();
    if (noSandbox) qunsetenv(kNoSandbox);
    b->profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    b->profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    b->page = std::make_unique<SilentPage>(b->profile.get());
    Browser* raw = b.get();
    QObject::connect(b->page.get(), &QWebEnginePage::loadFinished, [raw](bool ok) {
        ++raw->loadsFinished;
        raw->lastLoadOk = ok;
    });
    QObject::connect(b->page.get(), &QWebEnginePage::renderProcessTerminated,
                     [raw] { raw->rendererEnded = true; });
    QWebEngineCookieStore* store = b->profile->cookieStore();
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded,
                     [raw](const QNetworkCookie& c) { TrackCookie(*raw, c, true); });
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved,
                     [raw](const QNetworkCookie& c) { TrackCookie(*raw, c, false); });
    return b.release();
}

void Destroy(void* browser) {
    delete static_cast<Browser*>(browser);
}

void SetCookie(void* browser, const HlBrowserCookie* c) {
    auto& b = *static_cast<Browser*>(browser);
    QNetworkCookie cookie(QByteArray(c->name), QByteArray(c->value));
    QString domain = QString::fromUtf8(c->domain);
    const bool shared = domain.startsWith(u'.');
    // A cookie of one host only is set without a domain, for that host.
    if (shared) cookie.setDomain(domain);
    const QString host = shared ? domain.mid(1) : domain;
    cookie.setPath(QString::fromUtf8(c->path));
    cookie.setSecure(c->secure != 0);
    cookie.setHttpOnly(c->httpOnly != 0);
    if (c->expires > 0) cookie.setExpirationDate(QDateTime::fromSecsSinceEpoch(c->expires));
    const QUrl origin(QStringLiteral("%1://%2/").arg(c->secure ? "https" : "http", host));
    b.profile->cookieStore()->setCookie(cookie, origin);
}

int Load(void* browser, const char* url, int timeoutMs) {
    auto& b = *static_cast<Browser*>(browser);
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    const int before = b.loadsFinished;
    b.page->load(QUrl(QString::fromUtf8(url)));
    return WaitForLoad(b, before, deadline);
}

int ClickLastLink(void* browser, const char* text, int timeoutMs) {
    auto& b = *static_cast<Browser*>(browser);
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    // document.getElementsByTagName("*") is the collection of all elements in document order.
    const QString script = QStringLiteral(R"((function (text) {
        var all = document.getElementsByTagName("*");
        var chosen = -1;
        for (var i = 0; i < all.length; i++)
            if (all[i].tagName === "A" && all[i].innerText === text) chosen = i;
        if (chosen >= 0) all[chosen].click();
        return chosen;
    })(%1))")
                               .arg(ScriptString(QString::fromUtf8(text)));
    // Counted before the click: a page that loads at once is not missed.
    const int before = b.loadsFinished;
    const QVariant chosen = RunScript(b, script, deadline);
    if (!chosen.isValid()) return b.rendererEnded ? HL_BROWSER_FAILED : HL_BROWSER_LATE;
    bool number = false;
    if (chosen.toInt(&number) < 0 || !number) return HL_BROWSER_NO_LINK;
    return WaitForLoad(b, before, deadline);
}

int BodyHtml(void* browser, int timeoutMs, HlBrowserTextSink sink, void* user) {
    auto& b = *static_cast<Browser*>(browser);
    const QVariant html =
        RunScript(b, QStringLiteral("document.body ? document.body.innerHTML : \"\""),
                  QDeadlineTimer(timeoutMs, Qt::PreciseTimer));
    if (!html.isValid()) return b.rendererEnded ? HL_BROWSER_FAILED : HL_BROWSER_LATE;
    const QByteArray utf8 = html.toString().toUtf8();
    sink(user, utf8.constData(), static_cast<std::size_t>(utf8.size()));
    return HL_BROWSER_LOADED;
}

void Cookies(void* browser, HlBrowserCookieSink sink, void* user) {
    auto& b = *static_cast<Browser*>(browser);
    for (const auto& [key, entry] : b.cookies) {
        const QNetworkCookie& c = entry.first;
        const QByteArray domain = c.domain().toUtf8();
        const QByteArray path = c.path().toUtf8();
        const QByteArray name = c.name();
        const QByteArray value = c.value();
        const HlBrowserCookie out{domain.constData(),
                                  path.constData(),
                                  name.constData(),
                                  value.constData(),
                                  c.isSessionCookie() ? 0 : c.expirationDate().toSecsSinceEpoch(),
                                  c.isSecure() ? 1 : 0,
                                  c.isHttpOnly() ? 1 : 0};
        sink(user, &out, entry.second ? 0 : 1);
    }
}

} // namespace

extern "C" Q_DECL_EXPORT const HlBrowserEngine* hl_browser_engine() {
    static const HlBrowserEngine engine{kBrowserEngineVersion, Create,   Destroy, SetCookie, Load,
                                        ClickLastLink,         BodyHtml, Cookies};
    return &engine;
}
