// The weather kind's parts without a window: the saturation table and the month averages, the
// forecast page's reader with its statuses, the reading taken from the station's rows, and the
// spoken degrees, trends and sky texts.

#include <gtest/gtest.h>

#include "common/cp1250.h"
#include "common/datetime.h"
#include "db/sql.h"
#include "kinds/weather/forecast_reader.h"
#include "kinds/weather/weather_climate.h"
#include "kinds/weather/weather_speech.h"
#include "kinds/weather/weather_station.h"
#include "speech/wavy.h"
#include "tests/db/db_test_support.h"

namespace {

using Items = std::vector<std::string>;

TEST(WeatherClimate, SaturationDensityAndAbsoluteHumidity) {
    struct Case {
        double t, density;
    };
    // -25 and 45 expect the same densities as -20 and 40, and 22 expects the straight line between
    // 17.3 at 20 and 23.0 at 25: 17.3 + 2 × 5.7 / 5 = 19.58.
    const Case cases[] = {
        {-25, 0.9}, {-20, 0.9}, {-17.5, 1.15}, {0, 4.8}, {22, 17.3 + 2 * (23.0 - 17.3) / 5},
        {40, 51.0}, {45, 51.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(SaturationDensity(c.t), c.density, 1e-9) << c.t;
    // Half of the 19.58 g/m³ that air at 22 °C can hold gives 9.79.
    EXPECT_NEAR(AbsoluteHumidity(50, 22), 9.79, 1e-9);
    // December: −0.6 °C and 85 % hold 3.92 g/m³.
    EXPECT_DOUBLE_EQ(MonthAverageTemperature(12), -0.6);
    EXPECT_DOUBLE_EQ(MonthAverageHumidity(7), 67);
    // −0.6 lies 4.4 of the 5 degrees from −5 (3.2) to 0 (4.8), so 3.2 + 1.6 × 4.4 / 5 = 4.608, and
    // 85 % of that is about 3.92.
    EXPECT_NEAR(MonthAverageAbsolute(12), 0.85 * (3.2 + 1.6 * 4.4 / 5), 1e-9);
}

// A calendar of the forecast page between its two markers.
std::string Calendar(const std::string& days) {
    // The text before the "Jak bylo" span must be skipped; the days sit between that span and the
    // kalendar-bottom div.
    return std::string("<p>x</p><span>Jak bylo</span>") + days + "<div id=\"kalendar-bottom\">";
}

std::string Day(const std::string& key, const std::string& sky, const std::string& value) {
    // One day as the page writes it: the title holds the day's key directly followed by the sky
    // text, and the value sits in <b> before the unit.
    return "<div title=\"" + key + sky + "\"><span>Po</span><b>" + value + "</b>\xB0" + "C</div>";
}

TEST(ForecastReader, StatusesOfBrokenPages) {
    const TDateTime today = EncodeDate(2026, 12, 7);
    const std::string good = Day("7. 12. ", "Jasno", "3") +
                             Day("8. 12. ", std::string("Oblačno"_cz), "-2") +
                             Day("9. 12. ", std::string("Zataženo, déšť"_cz), "+4");
    struct Case {
        const char* name;
        std::string page;
        int status;
    };
    // Status by case: 1 without the start marker (as on an empty page), 2 without the end marker,
    // 3 when none of the three days is there, 4 when today is missing or unusable, 5 when
    // tomorrow's value is no number, 6 when the day after is cut off before its closing quote or
    // tag end.
    const Case cases[] = {
        {"all three days", Calendar(good), 0},
        {"no start marker", "<span>Jak je</span>" + good + "<div id=\"kalendar-bottom\">", 1},
        {"no end marker", "<span>Jak bylo</span>" + good, 2},
        {"empty page", "", 1},
        {"other days only", Calendar(Day("1. 12. ", "Jasno", "3") + Day("2. 12. ", "Jasno", "3")),
         3},
        {"today missing", Calendar(Day("8. 12. ", "Jasno", "3") + Day("9. 12. ", "Jasno", "3")), 4},
        {"tomorrow not a number",
         Calendar(Day("7. 12. ", "Jasno", "3") + Day("8. 12. ", "Jasno", "3x") +
                  Day("9. 12. ", "Jasno", "3")),
         5},
        {"day after without a closing quote",
         Calendar(Day("7. 12. ", "Jasno", "3") + Day("8. 12. ", "Jasno", "3") +
                  "<div title=\"9. 12. Jasno>5\xB0" + "C"),
         6},
        {"day after without a tag end",
         Calendar(Day("7. 12. ", "Jasno", "3") + Day("8. 12. ", "Jasno", "3") +
                  "<div title=\"9. 12. Jasno\"\xB0" + "C"),
         6},
        // No sky is described at the length of a page.
        {"today's sky a whole page",
         Calendar(Day("7. 12. ", std::string(600, 'x'), "3") + Day("8. 12. ", "Jasno", "3") +
                  Day("9. 12. ", "Jasno", "3")),
         4},
        // Temperatures no air reaches count as no number.
        {"tomorrow at 2147483647 degrees",
         Calendar(Day("7. 12. ", "Jasno", "3") + Day("8. 12. ", "Jasno", "2147483647") +
                  Day("9. 12. ", "Jasno", "3")),
         5},
        {"today at -91 degrees",
         Calendar(Day("7. 12. ", "Jasno", "-91") + Day("8. 12. ", "Jasno", "3") +
                  Day("9. 12. ", "Jasno", "3")),
         4},
        {"line breaks inside the values",
         Calendar(Day("7. 12. ", "Jasno", "<BR>3\r\n") + Day("8. 12. ", "Jasno", "<br>-\n1") +
                  Day("9. 12. ", "Jasno", "1")),
         0},
    };
    for (const Case& c : cases) {
        // Every case is read against the same today, so the keys looked for are those of good's
        // three days.
        const TForecast forecast = ReadForecast(c.page, today);
        EXPECT_EQ(forecast.Status, c.status) << c.name;
    }
    // The first page read again for its values: the sign in "+4" is accepted and the day after's
    // sky keeps its full text, comma and all.
    const TForecast forecast = ReadForecast(cases[0].page, today);
    EXPECT_EQ(forecast.Teplota, (std::array<int, 3>{3, -2, 4}));
    EXPECT_EQ(forecast.Obloha[2], std::string("Zataženo, déšť"_cz));
}

TEST(ForecastReader, ADayIsNotFoundInsideALaterDate) {
    // On 2 December the key "2. 12. " also stands inside "12. 12. ", the calendar's last day.
    std::string days;
    // Twelve days follow one another, so the key of day 2 also stands inside the title of day 12;
    // reading today's value from there would give 12 instead of the expected 2.
    for (int d = 1; d <= 12; ++d) {
        const std::string key = std::to_string(d) + ". 12. ";
        days += Day(key, "Jasno", std::to_string(d));
    }
    const TForecast forecast = ReadForecast(Calendar(days), EncodeDate(2026, 12, 2));
    EXPECT_EQ(forecast.Status, 0);
    EXPECT_EQ(forecast.Teplota, (std::array<int, 3>{2, 3, 4}));
}

TEST(ForecastReader, DayKeys) {
    // Keys carry day and month without leading zeros and without a year, each followed by a dot
    // and a space, as Day writes them into the titles.
    EXPECT_EQ(ForecastDayKey(EncodeDate(2026, 12, 7)), "7. 12. ");
    EXPECT_EQ(ForecastDayKey(EncodeDate(2027, 1, 31)), "31. 1. ");
}

class WeatherPhrase : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected items below are the snippet names of the acapela set.
        speech.Open(std::filesystem::path(HL_PROGRAM_DIR) / "Wav" / "acapela", false, false);
    }
    TWavy speech;
};

TEST_F(WeatherPhrase, DegreesAndTheirWord) {
    struct Case {
        double t;
        Items items;
    };
    // Degrees are rounded half to even before being spoken: 2.5 gives 2, 4.5 gives 4, 5.5 gives 6,
    // and −0.4 rounds to 0, which gets no minus. The word follows the rounded number: _stupen for
    // 1, _stupne for 2 to 4, _stupnu for 0 and from 5 on.
    const Case cases[] = {
        {-0.4, {"0.wav", "_stupnu.snd"}}, {2.5, {"2a.wav", "_stupne.snd"}},
        {0.6, {"1b.wav", "_stupen.snd"}}, {-1.2, {"minus.wav", "1b.wav", "_stupen.snd"}},
        {4.5, {"4.wav", "_stupne.snd"}},  {5.5, {"6.wav", "_stupnu.snd"}},
    };
    for (const Case& c : cases) {
        // A new phrase per case, so Items holds only that case's snippets.
        speech.BeginPhrase();
        SayDegrees(speech, c.t);
        EXPECT_EQ(speech.Items(), c.items) << c.t;
    }
}

TEST_F(WeatherPhrase, ReadingWithoutWarningsAndForecastTrends) {
    // 2.5 °C is spoken as two degrees; a calm, clear day in July is not asked about rain.
    TWeatherReading reading;
    // 99 % humidity, wind 5 and a cloudiness of 9/8 add no warning, no cloud snippet and no rain
    // question: only the pause follows the degrees.
    reading.Teplota = 2.5;
    reading.Vlhkost = 99;
    reading.Absolutni = AbsoluteHumidity(99, 2.5);
    reading.VitrRychlost = 5;
    reading.Oblacnost = "9/8";
    TForecast forecast;
    forecast.Teplota = {10, 6, 60};
    forecast.Obloha = {"Mlha", std::string("Skoro jasno, přeháňky"_cz),
                       std::string("Bouřky/kroupy"_cz)};
    // Tomorrow's 6 after today's 10 brings _ochlazeni, the part of "Skoro jasno, přeháňky" before
    // the comma picks the sky snippet, and the day after's 60 with "Bouřky/kroupy" yields no trend
    // and no sky snippet, leaving two pauses.
    SayWeather(speech, reading, 7, forecast);
    EXPECT_EQ(speech.Items(), (Items{"_venku_jsou.snd",
                                     "2a.wav",
                                     "_stupne.snd",
                                     "pause:0.5",
                                     "pause:1",
                                     "_predpoved.snd",
                                     "pause:0.2",
                                     "_dnes.snd",
                                     "10.wav",
                                     "_stupnu.snd",
                                     "pause:0.5",
                                     "_oblacnost_mlha.snd",
                                     "pause:0.5",
                                     "_zitra.snd",
                                     "_ochlazeni.snd",
                                     "6.wav",
                                     "_stupnu.snd",
                                     "pause:0.5",
                                     "_oblacnost_skoro jasno.snd",
                                     "pause:0.5",
                                     "_pozitri.snd",
                                     "60.wav",
                                     "_stupnu.snd",
                                     "pause:0.5",
                                     "pause:0.5",
                                     "konec.wav"}));
}

TEST(WeatherPhraseParts, TrendsAndSkySnippets) {
    // The sky text is cut at the comma, lowered and stripped of its accents with the space kept,
    // as "JASNO" and the snippet with "skoro zatazeno" show.
    EXPECT_EQ(SkySnippet(std::string("Skoro zataženo, déšť"_cz)), "_oblacnost_skoro zatazeno.snd");
    EXPECT_EQ(SkySnippet("JASNO"), "_oblacnost_jasno.snd");
    // A page's text names no file outside the sound set.
    EXPECT_EQ(SkySnippet("../../x"), "");
    // The eighths are the number before the slash, or the whole text when there is none; a missing
    // or non-numeric number gives −1.
    EXPECT_EQ(CloudEighths("6/8"), 6);
    EXPECT_EQ(CloudEighths("8"), 8);
    EXPECT_EQ(CloudEighths("/8"), -1);
    EXPECT_EQ(CloudEighths("x/8"), -1);
}

} // namespace

namespace {

// Today's rows as the server sends them, newest first: temperature, humidity, wind, cloudiness.
struct Row {
    const char* teplota;
    const char* vlhkost;
    const char* vitr;
    const char* oblacnost;
};

// Gives rows as the server would return them without touching any table: literal SELECTs joined by
// UNION ALL in WeatherStatement's column order (datum, hodina, teplota, vlhkost, vitr_smer,
// vitr_rychlost, oblacnost), in the given order. The Row strings are pasted as they are, so each
// must be an SQL literal: text in quotes, NULL for a missing value.
std::string RowsStatement(const std::vector<Row>& rows) {
    std::string statement;
    for (const Row& r : rows) {
        if (!statement.empty()) statement += " UNION ALL ";
        statement += std::string("SELECT '2026-12-12', 14, ") + r.teplota + ", " + r.vlhkost +
                     ", 'S', " + r.vitr + ", " + r.oblacnost;
    }
    return statement;
}

TEST(WeatherStation, TheReadingFromTodaysRows) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        bool read;
        double teplota, vlhkost;
        int vitr;
    };
    // Temperature and wind come only from the first row, and there is no reading when its
    // temperature is NULL, no number or out of range. A humidity of 0 or out of range is taken
    // from the next row holding a usable one, down to the third; when none has one it stays 0.
    const Case cases[] = {
        {"newest row",
         {{"-2.4", "55", "11", "'7/8'"}, {"1.0", "70", "1", "'1/8'"}},
         true,
         -2.4,
         55,
         11},
        {"humidity 0 from the second row",
         {{"3.5", "0", "4", "'2/8'"}, {"1.0", "55", "1", "'1/8'"}},
         true,
         3.5,
         55,
         4},
        {"humidity 0 twice from the third row",
         {{"3.5", "0.0", "4", "'2/8'"}, {"1.0", "0", "1", "'1/8'"}, {"0", "61", "1", "'1/8'"}},
         true,
         3.5,
         61,
         4},
        {"no humidity in any row",
         {{"3.5", "0", "4", "'2/8'"}, {"1.0", "NULL", "1", "'1/8'"}},
         true,
         3.5,
         0,
         4},
        {"humidity 0 in the only row", {{"3.5", "0", "4", "'2/8'"}}, true, 3.5, 0, 4},
        {"no temperature", {{"NULL", "50", "4", "'2/8'"}}, false, 0, 0, 0},
        {"temperature not a number", {{"'n/a'", "50", "4", "'2/8'"}}, false, 0, 0, 0},
        // Values no air can have are no reading.
        {"temperature of 1.7e308", {{"1.7e308", "50", "4", "'2/8'"}}, false, 0, 0, 0},
        {"temperature of -100", {{"-100", "50", "4", "'2/8'"}}, false, 0, 0, 0},
        {"humidity of -1.7e308 from the second row",
         {{"3.5", "-1.7e308", "4", "'2/8'"}, {"1.0", "55", "1", "'1/8'"}},
         true,
         3.5,
         55,
         4},
        {"humidity above 100 in the only row", {{"3.5", "101", "4", "'2/8'"}}, true, 3.5, 0, 4},
    };
    TSQL sql;
    std::string error;
    // One connection serves every case; each case runs its own query right before ReadingFromRows
    // reads the result.
    ASSERT_EQ(OpenTestDatabase(sql, error), 0) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SqlQuery(sql, RowsStatement(c.rows)), 0);
        TWeatherReading reading;
        ASSERT_EQ(ReadingFromRows(sql, reading), c.read);
        // A failed reading is checked by its return value only; its fields are not compared.
        if (!c.read) continue;
        EXPECT_DOUBLE_EQ(reading.Teplota, c.teplota);
        EXPECT_DOUBLE_EQ(reading.Vlhkost, c.vlhkost);
        EXPECT_EQ(reading.VitrRychlost, c.vitr);
        // Absolutni follows the final humidity, so a reading left at 0 % expects
        // AbsoluteHumidity(0, t).
        EXPECT_DOUBLE_EQ(reading.Absolutni, AbsoluteHumidity(c.vlhkost, c.teplota));
    }
    SqlClose(sql);
}

TEST(WeatherStation, StatementForToday) {
    // Station 1, today's rok, mesic and den, newest hour first and at most three rows: the three
    // rows the humidity fallback above reaches into.
    EXPECT_EQ(WeatherStatement(EncodeDate(2026, 3, 7)),
              "select datum,hodina,teplota,vlhkost,vitr_smer, vitr_rychlost,oblacnost from "
              "metdata where stanice=1 and rok=2026 and mesic=3 and den=7 order by hodina desc "
              "limit 3");
}

} // namespace
