// The detail window's journey branch on its own connections: the phrase of a connection that
// leaves in 65 minutes and takes 1 hour 5 minutes, the date under a ride on another day, the
// notes split into three places, and the green final arrival.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/main/detail_window.h"
#include "app/main/row_cursor.h"
#include "common/cp1250.h"
#include "kinds/journeys/journeys_kind.h"
#include "kinds/journeys/journeys_reader.h"
#include "tests/support/window/form_fixture.h"
#include "tests/support/window/modal.h"

namespace {

using Items = std::vector<std::string>;

TDoprava_Spoj Connection(std::string_view date, std::string_view info) {
    TDoprava_Spoj spoj;
    spoj.Datum = std::string(date);
    spoj.Doba = "1 hod 5 min";
    spoj.Vzdalenost = "60 km";
    spoj.Cena = std::string("90 Kč"_cz);
    TDoprava_Stanice from{"Brno hl.n.", "", "15:10", spoj.Datum, std::string(info), "vlak"};
    TDoprava_Stanice to{std::string("Zastávka"_cz), "16:15", "", spoj.Datum, "", ""};
    spoj.Zastavky = {from, to};
    return spoj;
}

struct Opened {
    QImage canvas;
    Items spoken;
};

// Opens the detail window of the only row and takes what it drew and said, then closes it.
Opened OpenDetail(TForm1& form, const TDoprava_Spoj& spoj) {
    JourneysKind& journeys = ShownKind<JourneysKind>(form);
    journeys.Doprava.Spoje = {spoj};
    RowCursor.Reset(1);
    form.FitWindow(1000, 800);
    Opened opened;
    WhenModalOpen([&opened, &form](QWidget* window) {
        auto* detail = qobject_cast<TForm_Detail*>(window);
        ASSERT_NE(detail, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([detail] { return !detail->FirstActivation; }, 2000));
        opened.canvas = detail->canvasImage();
        opened.spoken = form.Speech().Items();
        detail->close();
    });
    EXPECT_TRUE(journeys.OpenDetail());
    return opened;
}

bool AnyPixel(const QImage& image, QRect area, const std::function<bool(TColor)>& test) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(PixelAt(image, x, y))) return true;
    return false;
}

bool Greyish(TColor c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return r == g && g == b && r >= 0x70 && r <= 0xA0;
}

bool Greenish(TColor c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return g > 0x60 && r < 0x40 && b < 0x40;
}

class DetailJourney : public ::testing::Test {
protected:
    void SetUp() override {
        // No destinations: the window starts with its error and stays.
        f.Settings([](TIni& ini) { ini.Doprava.Cas = 0; });
    }
    Items Number(int n) {
        TWavy speech;
        speech.Open(f.form().Speech().Folder(), false, false);
        speech.BeginPhrase();
        speech.SayNumberForm(n, 2);
        return speech.Items();
    }
    Items Time(int h, int m) {
        TWavy speech;
        speech.Open(f.form().Speech().Folder(), false, false);
        speech.BeginPhrase();
        speech.SayTime(h, m, true);
        return speech.Items();
    }
    FormFixture f;
};

TEST_F(DetailJourney, TodaysConnectionIsSpokenWithItsTravelTime) {
    TForm1& form = f.Start({"DOPRAVA"});
    const Opened opened = OpenDetail(form, Connection("12. 12.", "Os 4711@kolej 2"));
    Items expected{"_vlak.snd", "_za.snd", "1c.wav", "_hodinu.snd"};
    auto add = [&expected](const Items& part) {
        expected.insert(expected.end(), part.begin(), part.end());
    };
    add(Number(5));
    add({"_minut.snd", "pause:0.5", "_odjezd.snd"});
    add(Time(15, 10));
    add({"pause:0.5", "_prijezd.snd"});
    add(Time(16, 15));
    add({"pause:0.5", "_to_je.snd"});
    add(Number(1));
    add({"_hodina.snd"});
    add(Number(5));
    add({"_minut.snd", "pause:0.5", "konec.wav"});
    EXPECT_EQ(opened.spoken, expected);

    const QImage& c = opened.canvas;
    // No date under today's ride; two notes, so the ride's line is at 80 + 64 + 4.
    EXPECT_FALSE(AnyPixel(c, QRect(40, 122, 60, 14), Greyish));
    EXPECT_TRUE(AnyPixel(c, QRect(120, 122, 80, 14), Greyish));
    EXPECT_TRUE(AnyPixel(c, QRect(c.width() - 200, 122, 80, 14), Greyish));
    EXPECT_EQ(PixelAt(c, c.width() / 2, 148), 0xAA0000u);
    // The arrival at the last stop in green.
    EXPECT_TRUE(AnyPixel(c, QRect(c.width() - 100, 82, 60, 22), Greenish));
    c.save(QString::fromStdString(std::string(HL_SCREENSHOT_DIR) + "/journeys_detail_two.png"),
           "PNG");
}

TEST_F(DetailJourney, OtherDayShowsTheDateAndAThirdNoteLine) {
    TForm1& form = f.Start({"DOPRAVA"});
    const Opened opened = OpenDetail(form, Connection("13. 12.", "R 1@kolej 3@bistro@navic"));
    const QImage& c = opened.canvas;
    EXPECT_TRUE(AnyPixel(c, QRect(40, 122, 60, 14), Greyish));
    // The third note centred on its own line, and the ride's line below it at 80 + 64 + 24 + 4.
    EXPECT_TRUE(AnyPixel(c, QRect(c.width() / 2 - 30, 146, 60, 14), Greyish));
    EXPECT_EQ(PixelAt(c, c.width() / 2, 172), 0xAA0000u);
    EXPECT_FALSE(AnyPixel(c, QRect(40, 176, c.width() - 80, 20), Greyish));
}

} // namespace
