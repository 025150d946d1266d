#include "common/cp1250.h"
#include "common/download.h"
#include "kinds/leaflet/browser/browser.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_dir.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr const char* kStoreSearch =
    "/aktualni-letaky?region=b&district=&shop_search_tab=shop-search-advanced";
constexpr const char* kUtf8Html = "text/html; charset=utf-8";

// A store search whose links the page's script makes from the names, in this order; link i
// leads to "/prodejna?id=i".
std::string StoreSearchPage(const std::vector<std::string>& linkHtml) {
    std::string names;
    for (const std::string& n : linkHtml) names += (names.empty() ? "" : ",") + ("'" + n + "'");
    return "<html><body><div id=\"obchody\"></div><script>\n"
           "[" +
           names +
           "].forEach(function (html, i) {\n"
           "  var a = document.createElement('a');\n"
           "  a.href = '/prodejna?id=' + i;\n"
           "  a.innerHTML = html;\n"
           "  document.getElementById('obchody').appendChild(a);\n"
           "});\n"
           "</script></body></html>";
}

class Browser : public ::testing::Test {
protected:
    void SetUp() override {
        SetBrowserModule(HL_BROWSER_MODULE);
        SetDownloadFolder(dir.path());
        SetDownloadTimeouts(2s, 10s);
        server.page("/prodejna", "<p>Leták prodejny vybrán</p>", kUtf8Html);
    }
    void TearDown() override {
        SetDownloadFolder(std::filesystem::path());
        SetDownloadTimeouts(10s, 30s);
        SetBrowserModule({});
    }

    // The targets the server was asked for, in order.
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const auto& r : server.requests()) targets.push_back(r.target);
        return targets;
    }

    TempDir dir;
    TestHttpServer server;
};

} // namespace

TEST_F(Browser, ClicksTheLastLinkWithExactlyTheTextAndReturnsThePageItOpens) {
    server.page("/aktualni-letaky",
                StoreSearchPage({"Brno Vaňkovka", "Brno Veveří", "Brno <b>Veveří</b> 2",
                                 "Brno Veveří", "Praha Veveří"}),
                kUtf8Html);
    std::string html = "zbytek";
    ClickStoreLink(server.base(), html, "Brno Veveří"_cz);
    EXPECT_EQ(html, "<p>Leták prodejny vybrán</p>"_cz);
    EXPECT_EQ(Targets(), (std::vector<std::string>{kStoreSearch, "/prodejna?id=3"}));
    EXPECT_EQ(CreateBrowser(), 0) << "released, so it can be made again";
    DestroyBrowser();
}

TEST_F(Browser, NothingIsClickedWithoutALinkOfExactlyTheText) {
    struct Case {
        std::vector<std::string> links;
        std::string_view asked;
    };
    const Case cases[] = {
        {{"brno veveří", "BRNO VEVEŘÍ"}, "Brno Veveří"_cz},
        {{"Brno Veveří"}, " Brno Veveří"_cz},
        {{"Brno Veveří"}, "Brno Veveří "_cz},
        // Blanks the page keeps around the text.
        {{"<span style=\"white-space: pre\"> Brno Veveří </span>"}, "Brno Veveří"_cz},
        {{"Brno"}, "Brno Veveří"_cz},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.links.front());
        server.page("/aktualni-letaky", StoreSearchPage(c.links), kUtf8Html);
        std::string html = "zbytek";
        ClickStoreLink(server.base(), html, c.asked);
        EXPECT_EQ(html, "");
        EXPECT_EQ(Targets().back(), kStoreSearch);
    }
}

// Nobody is there to answer: dialogs of the page's script are answered at once (as cancelled),
// new windows are not opened, and the page goes on.
TEST_F(Browser, APageAsksNothing) {
    server.page("/aktualni-letaky",
                "<html><body><script>\n"
                "alert('Vítejte');\n"
                "var jmeno = prompt('Vaše jméno?', 'Jan');\n"
                "var okno = window.open('/jinde');\n"
                "var a = document.createElement('a');\n"
                "a.href = '/prodejna?id=' + confirm('Souhlas?') + '-' + jmeno + '-' + !!okno;\n"
                "a.textContent = 'Brno Veveří';\n"
                "document.body.appendChild(a);\n"
                "</script></body></html>",
                kUtf8Html);
    std::string html;
    ClickStoreLink(server.base(), html, "Brno Veveří"_cz);
    EXPECT_EQ(html, "<p>Leták prodejny vybrán</p>"_cz);
    EXPECT_EQ(Targets(), (std::vector<std::string>{kStoreSearch, "/prodejna?id=false-null-false"}));
}

TEST_F(Browser, ElementsOtherThanLinksAreNotClicked) {
    server.page("/aktualni-letaky",
                "<html><body><button onclick=\"location='/prodejna?id=0'\">Brno Veveří</button>"
                "<div onclick=\"location='/prodejna?id=1'\">Brno Veveří</div></body></html>",
                kUtf8Html);
    std::string html;
    ClickStoreLink(server.base(), html, "Brno Veveří"_cz);
    EXPECT_EQ(html, "");
    EXPECT_EQ(Targets(), (std::vector<std::string>{kStoreSearch}));
}

// A page that never finishes loading, the store search or the store's page: the wait ends with
// the download timeout and nothing is returned.
TEST_F(Browser, APageThatNeverLoadsEndsWithTheTimeout) {
    const std::string link = StoreSearchPage({"Brno Veveří"});
    for (const bool searchStalls : {true, false}) {
        SCOPED_TRACE(searchStalls ? "store search" : "store page");
        if (searchStalls) {
            server.stall("/aktualni-letaky");
        } else {
            server.page("/aktualni-letaky", link, kUtf8Html);
            server.stall("/prodejna");
        }
        SetDownloadTimeouts(1s, 1s);
        std::string html = "zbytek";
        QElapsedTimer clock;
        clock.start();
        ClickStoreLink(server.base(), html, "Brno Veveří"_cz);
        EXPECT_EQ(html, "");
        // Bounded by the timeout (with room for a slow machine), not by the server.
        EXPECT_LT(clock.elapsed(), 8'000);
    }
}

// Pages that fight the hidden browser: a script that never ends, a storm of dialogs, a page
// that keeps loading for ever. Each wait ends within the download time (2 s here, with room for
// a slow machine) with nothing returned, or with the store's page where the links could still be
// read.
TEST_F(Browser, HostilePagesEndWithinTheDownloadTime) {
    struct Case {
        const char* what;
        std::string page;
    };
    const Case cases[] = {
        {"endless script", "<html><body><a href=\"/prodejna?id=0\">Brno Veveří</a><script>\n"
                           "for (;;) {}\n</script></body></html>"},
        {"alert storm", "<html><body><a href=\"/prodejna?id=0\">Brno Veveří</a><script>\n"
                        "for (var i = 0; i < 100000; ++i) alert('Pozor ' + i);\n"
                        "setInterval(function () { alert('znovu'); confirm('opravdu?'); }, 1);\n"
                        "</script></body></html>"},
        {"loads for ever", "<html><body><a href=\"/prodejna?id=0\">Brno Veveří</a>"
                           "<img src=\"/nikdy\"><iframe src=\"/nikdy2\"></iframe>"
                           "<script>setInterval(function () { var i = document.createElement("
                           "'img'); i.src = '/nikdy?' + Math.random(); document.body."
                           "appendChild(i); }, 100);</script></body></html>"},
    };
    server.stall("/nikdy");
    server.stall("/nikdy2");
    SetDownloadTimeouts(1s, 2s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.page("/aktualni-letaky", c.page, kUtf8Html);
        std::string html = "zbytek";
        QElapsedTimer clock;
        clock.start();
        ClickStoreLink(server.base(), html, "Brno Veveří"_cz);
        EXPECT_LT(clock.elapsed(), 15'000);
        EXPECT_TRUE(html.empty() || html == "<p>Leták prodejny vybrán</p>"_cz) << html;
    }
}

// The browser and the downloads share one cookie store: what the downloads hold goes with the
// browser's requests, and what the store's page sets (by its answer or by its script) goes with
// the downloads that follow.
TEST_F(Browser, SharesTheCookiesWithTheDownloads) {
    server.pageSettingCookie("/prihlaseni", "relace=abc123; Path=/", "ok");
    ASSERT_EQ(DownloadText(server.url("/prihlaseni")), "ok");
    server.page("/aktualni-letaky", StoreSearchPage({"Brno Veveří"}), kUtf8Html);
    server.pageSettingCookie(
        "/prodejna", "prodejna=4021; Path=/; HttpOnly",
        "<p>vybrana</p><script>document.cookie = 'region=b; path=/';</script>");
    server.page("/letak", "zbozi");

    std::string html;
    ClickStoreLink(server.base(), html, "Brno Veveří"_cz);
    EXPECT_EQ(html.substr(0, 14), "<p>vybrana</p>");
    EXPECT_EQ(DownloadText(server.url("/letak")), "zbozi");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].target, kStoreSearch);
    EXPECT_EQ(requests[1].cookie, "relace=abc123");
    const std::string& sent = requests[3].cookie;
    for (const char* cookie : {"relace=abc123", "prodejna=4021", "region=b"})
        EXPECT_NE(sent.find(cookie), std::string::npos) << cookie << " in " << sent;
}

TEST_F(Browser, WithoutTheEngineModuleNothingIsMade) {
    SetBrowserModule(dir.path() / "libhl_browser.so");
    server.page("/aktualni-letaky", StoreSearchPage({"Brno Veveří"}), kUtf8Html);
    EXPECT_EQ(CreateBrowser(), 2);
    std::string html = "zbytek";
    ClickStoreLink(server.base(), html, "Brno Veveří"_cz);
    EXPECT_EQ(html, "");
    EXPECT_TRUE(server.requests().empty());
    // A library that is no engine module of ours is refused too.
    EXPECT_EQ(LoadBrowserEngine("libz.so.1"), nullptr);
    EXPECT_NE(LoadBrowserEngine(HL_BROWSER_MODULE), nullptr);
}
