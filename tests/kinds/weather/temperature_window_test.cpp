// The weather kind in the real main window at a fixed time (12 December 2026, 14:05) against the
// fixture's MariaDB and a loopback forecast site: the reading chosen from today's rows, drawn and
// spoken with the forecast; and the errors of an unreachable, refusing or missing database.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QRect>

#include <cmath>
#include <functional>
#include <optional>

#include "common/cp1250.h"
#include "common/drawing.h"
#include "db/local_server.h"
#include "db/mysql_binding.h"
#include "kinds/weather/temperature_kind.h"
#include "tests/kinds/weather/weather_fixture.h"
#include "tests/support/http_server.h"
#include "tests/support/window/form_fixture.h"

namespace {

using Items = std::vector<std::string>;

// The reading, its warnings and the question whether it rains, up to the forecast.
const Items kReading = {"_venku_jsou.snd",
                        "minus.wav",
                        "2a.wav",
                        "_stupne.snd",
                        "pause:0.5",
                        "_oblacnost_skoro_zatazeno.snd",
                        "pause:0.5",
                        "_pozor.snd",
                        "_prilis.snd",
                        "pause:0.2",
                        "_vitr.snd",
                        "pause:0.5",
                        "_neprsi_nahodou.snd",
                        "pause:1",
                        "_predpoved.snd",
                        "pause:0.2"};

Items Joined(Items a, const Items& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class TemperatureWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A refused connection to this computer must not start the system's server.
        SetLocalServerPlaces(TLocalServerPlaces{});
        ASSERT_TRUE(LoadWeatherDatabase());
    }
    void TearDown() override { SetLocalServerPlaces(std::nullopt); }
};

TEST_F(TemperatureWindow, ReadingAndForecastAtAFixedTime) {
    TestHttpServer site;
    site.page("/", FixtureFile("predpoved.html"));
    FormFixture f;
    f.Settings([](TIni& ini) { ini.Teplota.Cas = 17; });
    WriteServers(f.programFolder(), FixtureServers(site.base()));
    TForm1& form = f.Start({"TEPLOTA"});
    f.SaveScreenshot("teplota.png");

    const QImage& image = form.canvasImage();
    ASSERT_EQ(image.size(), QSize(420, 565));
    EXPECT_FALSE(ShownKind<TemperatureKind>(form).Busy);
    EXPECT_EQ(form.CloseInterval(), 17000);
    ASSERT_EQ(site.requests().size(), 1u);
    EXPECT_EQ(site.requests()[0].target, "/");

    // The newest row of today: −2.4 °C, 11 m/s, 7/8; its humidity 0 replaced by the next row's 98.
    // The value column is centred at x = 172 + 124 = 296.
    struct Value {
        const char* text;
        std::function<bool(TColor)> colour;
        int top, bottom; // the panel's band
        int right;       // left of the turned average
    };
    const Value values[] = {
        {"-2°C", [](TColor c) { return Red(c) > 0xC0 && Green(c) < 0x60 && Blue(c) < 0x60; }, 0,
         120, 378},
        {"98 %", [](TColor c) { return Blue(c) > 0xC0 && Red(c) < 0x60 && Green(c) < 0x60; }, 150,
         260, 378},
        {"11 m/s", [](TColor c) { return Green(c) > 0x60 && Red(c) < 0x40 && Blue(c) < 0x40; }, 300,
         400, 420},
    };
    for (const Value& v : values) {
        SCOPED_TRACE(v.text);
        // The big value, without the turned average at the panel's right edge.
        const QRect ink = Ink(image, QRect(176, v.top, v.right - 176, v.bottom - v.top), v.colour);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.center().x(), 296, 3);
        EXPECT_NEAR(ink.width(), Extent(Utf8ToCp1250(v.text), 48, fsBold).width(), 8);
    }
    // The averages of December, turned, in the value's colour along x = 396: −0.6 °C is -1, 85 %.
    const QRect average = Ink(image, QRect(380, 0, 17, 120),
                              [](TColor c) { return Red(c) > 0xC0 && Blue(c) < 0x60; });
    EXPECT_NEAR(average.height(), Extent("prům. -1°C"_cz, 10, 0).width(), 3);
    EXPECT_LE(average.right(), 396);

    // The mercury from the bulb up to y(−2.4) = 115 + 52.4 × 3.08 = 276.
    EXPECT_EQ(PixelAt(image, 86, 300), 0x902222u);
    EXPECT_EQ(PixelAt(image, 86, 278), 0x902222u);
    EXPECT_NE(PixelAt(image, 86, 268), 0x902222u);
    // The cloud cover of 7/8 at (296, 499): its picture has no see-through white.
    EXPECT_TRUE(
        Ink(image, QRect(264, 467, 64, 64), [](TColor c) { return c == clWhite; }).isEmpty());

    EXPECT_EQ(form.Speech().Items(), Joined(kReading, {"_dnes.snd",
                                                       "3.wav",
                                                       "_stupne.snd",
                                                       "pause:0.5",
                                                       "_oblacnost_skoro zatazeno.snd",
                                                       "pause:0.5",
                                                       "_pozor.snd",
                                                       "pause:0.2",
                                                       "_dest.snd",
                                                       "pause:0.5",
                                                       "_zitra.snd",
                                                       "_vyrazne.snd",
                                                       "_otepleni.snd",
                                                       "9.wav",
                                                       "_stupnu.snd",
                                                       "pause:0.5",
                                                       "_oblacnost_oblacno.snd",
                                                       "pause:0.5",
                                                       "_pozitri.snd",
                                                       "_beze_zmeny.snd",
                                                       "9.wav",
                                                       "_stupnu.snd",
                                                       "pause:0.5",
                                                       "_oblacnost_jasno.snd",
                                                       "pause:0.5",
                                                       "konec.wav"}));
}

TEST_F(TemperatureWindow, ForecastSiteDownStillSpeaksTheReading) {
    std::optional<TestHttpServer> gone(std::in_place);
    const std::string refused = gone->base();
    gone.reset();
    FormFixture f;
    WriteServers(f.programFolder(), FixtureServers(refused));
    TForm1& form = f.Start({"TEPLOTA"});
    EXPECT_EQ(form.canvasImage().size(), QSize(420, 565));
    EXPECT_EQ(form.Speech().Items(),
              Joined(kReading, {"_pozor.snd", "pause:0.2", "_chyba.snd", "_cislo.snd", "1.wav",
                                "pause:0.5", "konec.wav"}));
}

// The error window: the text in red, spoken as an error without a code, the short close time.
void ExpectError(TForm1& form, std::string_view text) {
    const QSize extent = Extent(text, 24, fsBold);
    const QImage& image = form.canvasImage();
    EXPECT_EQ(image.width(), static_cast<int>(std::nearbyint(extent.width() * 1.1)) + 30);
    EXPECT_FALSE(Ink(image, image.rect(), [](TColor p) { return p == clRed; }).isEmpty());
    EXPECT_EQ(form.Speech().Items(),
              (Items{"chyba.wav", "_pozor.snd", "_chyba.snd", "pause:0.5", "konec.wav"}));
    EXPECT_TRUE(form.ShortCloseTime);
    EXPECT_EQ(form.CloseInterval(), 6000);
    EXPECT_FALSE(ShownKind<TemperatureKind>(form).Busy);
}

// A loopback port that takes connections into its queue and never answers them.
struct SilentServer {
    SilentServer() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd, 8);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(fd); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
};

TEST_F(TemperatureWindow, DatabaseFailuresAreAnnouncedWithinTheWait) {
    TestHttpServer site;
    site.page("/", FixtureFile("predpoved.html"));
    const std::string noConnection("Počasí: chyba v připojení k databázi..."_cz);
    const SilentServer silent;
    struct Case {
        const char* name;
        std::function<void(WeatherServers&)> change;
        std::string error;
    };
    const Case cases[] = {
        {"closed port", [](WeatherServers& s) { s.port = ClosedPort(); }, noConnection},
        // Four attempts of one second each at a server that takes the connection and never
        // greets.
        {"silent server",
         [&silent](WeatherServers& s) {
             s.port = silent.port;
             s.connectWait = 1;
         },
         noConnection},
        {"wrong password", [](WeatherServers& s) { s.password += "x"; }, noConnection},
        {"database missing", [](WeatherServers&) { DropWeatherDatabase(); }, noConnection},
        {"no reading today",
         [](WeatherServers&) {
             LoadWeatherDatabase();
             SetClock(EncodeDate(2026, 12, 13) + EncodeTime(8, 0, 0));
         },
         std::string("Počasí: teplota nebyla na serveru zapsána..."_cz)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture f;
        f.Settings([](TIni& ini) { ini.Obecne.CasChyby = 6; });
        WeatherServers servers = FixtureServers(site.base());
        c.change(servers);
        WriteServers(f.programFolder(), servers);
        QElapsedTimer clock;
        clock.start();
        TForm1& form = f.Start({"TEPLOTA"});
        // The wait of Servery.ini is at most 2 s for connecting, 3 s for an answer.
        EXPECT_LT(clock.elapsed(), 7000);
        ExpectError(form, c.error);
        EXPECT_TRUE(site.requests().empty());
        EXPECT_TRUE(Databaze.Info.Database.empty());
    }
}

TEST_F(TemperatureWindow, MissingClientLibraryIsAnnounced) {
    MySqlClient().Load({"libhlasovnik-no-such-client.so"});
    FormFixture f;
    f.Settings([](TIni& ini) { ini.Obecne.CasChyby = 6; });
    WriteServers(f.programFolder(), FixtureServers("http://www.localhost:1"));
    TForm1& form = f.Start({"TEPLOTA"});
    MySqlClient().Load();
    ExpectError(form, "Chybí knihovna klienta MySQL (libmariadb.so.3)..."_cz);
}

} // namespace
