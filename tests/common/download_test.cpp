/*
 * Exercises the download module against a local test HTTP server. The tests cover text conversion
 * (UTF-8 to Windows-1250, BOM removal, CRLF line breaks) and empty results on any failure. They
 * also cover logins sent as Basic authentication, timeouts, event processing during downloads,
 * progress reports, and cookies kept in the download folder's cookies.txt. File downloads, lists
 * of pages fetched several at a time and one-off reachability checks are tested as well. The
 * fixture shortens the timeouts and points the download folder at a fresh temporary folder for
 * each test, and restores both afterwards.
 */
#include "common/cp1250.h"
#include "common/download.h"
#include "common/text_helpers.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_dir.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Each test gets its own server and download folder, so pages and cookies never carry over between
// tests.
class Download : public ::testing::Test {
protected:
    void SetUp() override {
        // The second value of the pair is what DownloadTimeout() reports, as the check test shows;
        // tests that need another limit call this again.
        SetDownloadTimeouts(1s, 2s);
        SetDownloadFolder(dir.path());
    }
    void TearDown() override {
        // Clears the progress callback, which captures test locals by reference and must not run
        // after the test ends.
        SetDownloadProgress({});
        SetDownloadFolder(std::filesystem::path());
        // The restored pair matches the values the check test expects to stay in force.
        SetDownloadTimeouts(10s, 30s);
    }

    TempDir dir;
    TestHttpServer server;
};

// A loopback port nobody listens on.
int RefusedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

std::string RefusedUrl() {
    return "http://www.localhost:" + std::to_string(RefusedPort()) + "/";
}

} // namespace

TEST_F(Download, LoginArrivesAsBasicAuthentication) {
    server.pageWithLogin("/rezident/mhd_.php", "rezide", "mhd123", "odjezdy");
    // The query string reaches the server unchanged, and a single request is made.
    EXPECT_EQ(DownloadTextWithLogin(server.url("/rezident/mhd_.php?bus=on&stanice_edit=Grohova"),
                                    "rezide", "mhd123"),
              "odjezdy");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/rezident/mhd_.php?bus=on&stanice_edit=Grohova");
    // A wrong login gets the server's refusal, which is a failed download.
    EXPECT_EQ(DownloadTextWithLogin(server.url("/rezident/mhd_.php"), "rezide", "spatne"), "");
}

TEST_F(Download, LoginCharactersCannotChangeTheAddress) {
    // "@", ":", "/", "%", "?" and "#" in the login must not be read as parts of the URL.
    server.pageWithLogin("/p", "us@r", "p:w/d%?#", "ok");
    EXPECT_EQ(DownloadTextWithLogin(server.url("/p"), "us@r", "p:w/d%?#"), "ok");
}

TEST_F(Download, LoginNeedsHttpAndWwwOrNothingIsDownloaded) {
    server.page("/p", "ok");
    const std::string port = std::to_string(server.port());
    EXPECT_EQ(DownloadTextWithLogin("http://localhost:" + port + "/p", "a", "b"), "");
    EXPECT_EQ(DownloadTextWithLogin("www.localhost:" + port + "/p", "a", "b"), "");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(DownloadText(server.url("/p")), "ok");
}

TEST_F(Download, Utf8PageIsConvertedOtherPagesComeAsTheyAre) {
    server.page("/utf8", "Odjezdy ze zastávky → Šumavská\n", "text/html; charset=utf-8");
    server.page("/cp1250", "Odjezdy ze zast\xE1vky \x8Aumavsk\xE1\n", "text/html");
    server.page("/bom", "\xEF\xBB\xBFPlze\xC5\x88");
    // The arrow has no Windows-1250 byte and becomes '?', and the final line break is dropped.
    EXPECT_EQ(DownloadText(server.url("/utf8")), "Odjezdy ze zastávky ? Šumavská"_cz);
    // A body that is not valid UTF-8 and has no charset comes back byte for byte.
    EXPECT_EQ(DownloadText(server.url("/cp1250")), "Odjezdy ze zast\xE1vky \x8Aumavsk\xE1");
    // A leading UTF-8 byte order mark is removed before the conversion.
    EXPECT_EQ(DownloadText(server.url("/bom")), "Plzeň"_cz);
}

TEST_F(Download, LineBreaksBecomeCrLfAndTheLastOneGoes) {
    server.page("/lines", "a\nb\r\nc\rd\n\n");
    // LF, CRLF and lone CR all become CRLF, and only the very last break is dropped, so the empty
    // last line still leaves "d\r\n".
    EXPECT_EQ(DownloadText(server.url("/lines")), "a\r\nb\r\nc\r\nd\r\n");
}

TEST_F(Download, FailuresGiveAnEmptyText) {
    server.drop("/drop", std::string(100'000, 'x'));
    server.redirect("/moved", "/missing");
    EXPECT_EQ(DownloadText(server.url("/missing")), ""); // 404
    // A body cut off before its end counts as a failure, not as a partial text.
    EXPECT_EQ(DownloadText(server.url("/drop")), "");    // connection closed halfway
    // A redirect that leads to a missing page fails like the missing page does.
    EXPECT_EQ(DownloadText(server.url("/moved")), "");
    EXPECT_EQ(DownloadText("ftp://www.localhost/x"), "");
    EXPECT_EQ(DownloadText("nesmysl"), "");
    EXPECT_EQ(DownloadText(""), "");
}

TEST_F(Download, CzechLettersAndSpacesInTheAddressGoOutAsUtf8) {
    server.page("/mhd", "ok");
    // The address is given in Windows-1250 but goes out percent-encoded as UTF-8, with spaces as
    // %20.
    EXPECT_EQ(DownloadText(server.url("/mhd?stanice=Náměstí Svobody „x“"_cz)), "ok");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target,
              "/mhd?stanice=N%C3%A1m%C4%9Bst%C3%AD%20Svobody%20%E2%80%9Ex%E2%80%9C");
}

TEST_F(Download, RedirectsAreFollowed) {
    // The redirect target is an absolute URL on the same server.
    server.redirect("/old", server.url("/new"));
    server.page("/new", "nova");
    EXPECT_EQ(DownloadText(server.url("/old")), "nova");
}

TEST_F(Download, StalledServerEndsWithinTheTimeout) {
    server.stall("/stall");
    // With a 1 s overall limit, the call must last at least about that long and end well before 3
    // s.
    SetDownloadTimeouts(500ms, 1s);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(DownloadText(server.url("/stall")), "");
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(Download, RefusedPortEndsAtOnce) {
    SetDownloadTimeouts(1s, 2s);
    QElapsedTimer clock;
    clock.start();
    // A refused connection must return at once instead of waiting out either timeout.
    EXPECT_EQ(DownloadText(RefusedUrl()), "");
    EXPECT_LT(clock.elapsed(), 2500);
}

TEST_F(Download, TimersFireWhileAPageDownloads) {
    server.slowPage("/slow", "pomalu", 600ms);
    server.page("/other", "jina");
    bool fired = false;
    std::string nested;
    QTimer::singleShot(50ms, [&] { fired = true; });
    // A download started from a timer in the middle of another one works too.
    QTimer::singleShot(100ms, [&] { nested = DownloadText(server.url("/other")); });
    EXPECT_EQ(DownloadText(server.url("/slow")), "pomalu");
    // Checked before anything else processes events: they fired during the download.
    EXPECT_TRUE(fired);
    EXPECT_EQ(nested, "jina");
}

TEST_F(Download, ProgressReportsTheBytesReceived) {
    const std::string body(3'000'000, 'a');
    server.page("/big", body, "application/octet-stream");
    std::int64_t lastReceived = -1;
    std::int64_t lastTotal = -1;
    int calls = 0;
    SetDownloadProgress([&](std::int64_t received, std::int64_t total) {
        // Received byte counts never go backwards, and the last report equals the full body in
        // both values.
        EXPECT_GE(received, lastReceived);
        lastReceived = received;
        lastTotal = total;
        ++calls;
    });
    EXPECT_EQ(DownloadText(server.url("/big")).size(), body.size());
    EXPECT_GE(calls, 1);
    EXPECT_EQ(lastReceived, static_cast<std::int64_t>(body.size()));
    EXPECT_EQ(lastTotal, static_cast<std::int64_t>(body.size()));
}

TEST_F(Download, CookiesAreSharedAndKeptInTheWorkingFolder) {
    server.pageSettingCookie("/login", "relace=abc123; Path=/", "prihlasen");
    server.page("/data", "data");
    EXPECT_EQ(DownloadText(server.url("/login")), "prihlasen");
    EXPECT_EQ(DownloadText(server.url("/data")), "data");
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].cookie, "relace=abc123");
    // The cookie file lives in the download folder, and the cookie set by the first page is
    // written into it.
    EXPECT_EQ(CookieFile(), dir / "cookies.txt");
    EXPECT_NE(ReadBytes(dir / "cookies.txt").find("abc123"), std::string::npos);
}

TEST_F(Download, DownloadToFileWritesTheBytesOnlyOnSuccess) {
    // Random bytes from a fixed seed, including NULs, check that the file receives the exact
    // binary body.
    std::string picture(70'000, '\0');
    std::mt19937 rng(5);
    for (char& c : picture) c = static_cast<char>(rng());
    server.page("/obr.jpg", picture, "image/jpeg");
    EXPECT_EQ(DownloadToFile(server.url("/obr.jpg"), dir / "obr.jpg"), 0);
    EXPECT_EQ(ReadBytes(dir / "obr.jpg"), picture);

    // A failed download leaves no file behind.
    EXPECT_NE(DownloadToFile(server.url("/chybi.jpg"), dir / "chybi.jpg"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "chybi.jpg"));
    // A target folder that does not exist gives exactly 2.
    EXPECT_EQ(DownloadToFile(server.url("/obr.jpg"), dir / "no-folder" / "obr.jpg"), 2);
}

TEST_F(Download, HostilePagesComeBackWithoutHarm) {
    std::string garbage(1 << 20, '\0');
    std::mt19937 rng(9);
    for (char& c : garbage) c = static_cast<char>(rng());
    server.page("/garbage", garbage, "application/octet-stream");
    server.page("/opens", std::string(1'000'000, '<'));
    server.page("/large", std::string(50'000'000, 'x'));
    // Bytes that are not UTF-8 get only the line break handling, with no character conversion.
    EXPECT_EQ(DownloadText(server.url("/garbage")), JoinLines(garbage)); // not UTF-8: as it came
    EXPECT_EQ(DownloadText(server.url("/opens")), std::string(1'000'000, '<'));
    // The 50 MB body needs a longer overall limit than the fixture's 2 s.
    SetDownloadTimeouts(1s, 20s);
    EXPECT_EQ(DownloadText(server.url("/large")).size(), 50'000'000u);
}

TEST_F(Download, ListOfPagesGivesWhatEachDownloadGivesInOrder) {
    server.page("/utf8", "Nabídka → Šumava\n", "text/html; charset=utf-8");
    server.slowPage("/slow", "pomalu\nnakonec", 300ms);
    server.drop("/drop", std::string(100'000, 'x'));
    server.page("/plain", "a\nb\n");
    server.redirect("/moved", server.url("/plain"));
    server.pageSettingCookie("/cookie", "kosik=42; Path=/", "kosik");
    SetDownloadTimeouts(500ms, 1s);
    // /stall is not registered until later, so here it is simply another missing page.
    const std::vector<std::string> urls = {server.url("/slow"),
                                           server.url("/utf8"),
                                           server.url("/missing"),
                                           server.url("/drop"),
                                           server.url("/stall"),
                                           server.url("/moved"),
                                           server.url("/cookie"),
                                           "nesmysl",
                                           server.url("/plain?q=Náměstí"_cz)};
    std::vector<std::string> oneByOne;
    for (const std::string& url : urls) oneByOne.push_back(DownloadText(url));
    // Whatever the number fetched at once, the results match the one-by-one downloads and keep the
    // order of the input list.
    for (const int atOnce : {0, 1, 3, 20}) {
        SCOPED_TRACE(atOnce);
        EXPECT_EQ(DownloadTexts(urls, atOnce), oneByOne);
    }
    EXPECT_EQ(oneByOne[0], "pomalu\r\nnakonec");
    EXPECT_EQ(oneByOne[1], "Nabídka ? Šumava"_cz);
    // An empty list gives an empty result without starting anything.
    EXPECT_TRUE(DownloadTexts({}, 4).empty());
    // The cookie set in the list reaches the downloads after it.
    EXPECT_EQ(DownloadText(server.url("/plain")), "a\r\nb");
    EXPECT_NE(server.requests().back().cookie.find("kosik=42"), std::string::npos);
    // A server that never answers holds up its own place only, until the timeout.
    server.stall("/stall");
    // The stalled page yields an empty text after the timeout, while the other page in the same
    // list still arrives.
    EXPECT_EQ(DownloadTexts({server.url("/stall"), server.url("/plain")}, 2),
              (std::vector<std::string>{"", "a\r\nb"}));
}

TEST_F(Download, TimersFireWhileAListOfPagesDownloads) {
    server.slowPage("/slow", "pomalu", 600ms);
    bool fired = false;
    QTimer::singleShot(50ms, [&] { fired = true; });
    // Timers are expected to fire while the list downloads, just as they do during a single
    // download.
    EXPECT_EQ(DownloadTexts({server.url("/slow"), server.url("/slow")}, 2),
              (std::vector<std::string>{"pomalu", "pomalu"}));
    EXPECT_TRUE(fired);
}

// The cookie store as the hidden browser reads and fills it: lines of a Netscape cookie file.
TEST_F(Download, CookiesCanBeReadAndAddedAsCookieFileLines) {
    server.pageSettingCookie("/login", "relace=abc123; Path=/", "prihlasen");
    server.page("/data", "data");
    ASSERT_EQ(DownloadText(server.url("/login")), "prihlasen");
    const std::vector<std::string> held = DownloadCookies();
    ASSERT_EQ(held.size(), 1u);
    // Netscape cookie line fields: domain, subdomain flag, path, secure flag, expiry (0 for a
    // session cookie), name, value.
    EXPECT_EQ(held[0], "www.localhost\tFALSE\t/\tFALSE\t0\trelace\tabc123");

    // A new cookie and a changed one; then one that has expired, which removes its namesake.
    AddDownloadCookies({"www.localhost\tFALSE\t/\tFALSE\t0\tprodejna\t4021",
                        "#HttpOnly_www.localhost\tFALSE\t/\tFALSE\t0\trelace\txyz"});
    EXPECT_NE(ReadBytes(dir / "cookies.txt").find("4021"), std::string::npos);
    ASSERT_EQ(DownloadText(server.url("/data")), "data");
    const std::string sent = server.requests().back().cookie;
    EXPECT_NE(sent.find("prodejna=4021"), std::string::npos) << sent;
    EXPECT_NE(sent.find("relace=xyz"), std::string::npos) << sent;
    // An expiry of 1 second after the epoch lies in the past, so this line removes the cookie of
    // that name.
    AddDownloadCookies({"www.localhost\tFALSE\t/\tFALSE\t1\tprodejna\t4021"});
    ASSERT_EQ(DownloadText(server.url("/data")), "data");
    EXPECT_EQ(server.requests().back().cookie, "relace=xyz");

    // A cookie file the store has not read yet is part of it at once.
    TempDir other;
    const std::string kept = "www.localhost\tFALSE\t/\tFALSE\t0\tulozena\t1";
    std::ofstream(other.path() / "cookies.txt") << kept << "\n";
    // Switching to a folder with its own cookies.txt makes that file's cookies visible
    // immediately, with no download needed.
    SetDownloadFolder(other.path());
    const std::vector<std::string> now = DownloadCookies();
    EXPECT_NE(std::find(now.begin(), now.end(), kept), now.end());
}

namespace {

TEST_F(Download, ACheckTellsWhatAnsweredWithinItsOwnWaits) {
    server.page("/", "<html>ok</html>");
    server.pageWithLogin("/chraneno/", "jan", "heslo", "tajne");
    server.stall("/stall/");
    // Each case gives the expected curl result code and HTTP status; a status of 0 means no HTTP
    // answer arrived at all.
    const struct {
        std::string url;
        int code;
        long status;
    } cases[] = {
        {server.url("/"), 0, 200},
        {UrlWithLogin(server.url("/chraneno/"), "jan", "heslo"), 0, 200},
        {UrlWithLogin(server.url("/chraneno/"), "jan", "spatne"), 22, 401},
        {server.url("/nic/"), 22, 404},
        {"http://127.0.0.1:" + std::to_string(RefusedPort()) + "/", 7, 0},
        {server.url("/stall/"), 28, 0},
    };
    for (const auto& c : cases) {
        QElapsedTimer clock;
        clock.start();
        // Its own waits (1 s), not those of every download (10 s, 30 s), which stay as they were.
        SetDownloadTimeouts(10s, 30s);
        const TDownloadCheck check = CheckDownload(c.url, 1s, 1s);
        EXPECT_EQ(check.code, c.code) << c.url;
        EXPECT_EQ(check.status, c.status) << c.url;
        EXPECT_LT(clock.elapsed(), 5000) << c.url;
        // The check must not leave its own waits behind as the global timeout.
        EXPECT_EQ(DownloadTimeout(), 30s);
        if (c.code == 0) {
            // Only successful checks are expected to report received bytes.
            EXPECT_GT(check.bytes, 0) << c.url;
        }
    }
    // Code 28, the result of the stalled case, is described to the user as a timeout.
    EXPECT_EQ(DescribeNetFailure(28), "čas na odpověď vypršel"_cz);
}

} // namespace
