/*
 * Builds the weather speech from sound-set snippets. AddWeather appends the temperature with its
 * matching Czech forms, the cloud cover, wind warnings, a possible rain hint and the three-day
 * forecast with its trends. It opens no phrase itself, so it must run between BeginPhrase and
 * EndPhrase, as SayWeather does.
 */
#include "kinds/weather/weather_speech.h"

#include <cmath>
#include <cstdlib>

#include "common/cp1250.h"
#include "common/string_routines.h"
#include "kinds/weather/weather_climate.h"
#include "speech/wavy.h"

namespace {

// The nearest whole number, halves to even; out-of-range values stay at the range's ends.
int Whole(double value) {
    const double rounded = std::nearbyint(value);
    // The negated comparison also catches NaN, which becomes the lower end.
    if (!(rounded > -1e9)) return -1000000000;
    if (rounded > 1e9) return 1000000000;
    return static_cast<int>(rounded);
}

const char* CloudinessSnippet(int eighths) {
    // Nine eighths map onto seven phrases: 0 and 1 share the clear one, 5 and 6 the cloudy one.
    // Any other number gives nullptr, and AddWeather then says nothing of the sky.
    switch (eighths) {
    case 0:
    case 1:
        return "_oblacnost_jasno.snd";
    case 2:
        return "_oblacnost_skoro_jasno.snd";
    case 3:
        return "_oblacnost_mala_oblacnost.snd";
    case 4:
        return "_oblacnost_polojasno.snd";
    case 5:
    case 6:
        return "_oblacnost_oblacno.snd";
    case 7:
        return "_oblacnost_skoro_zatazeno.snd";
    case 8:
        return "_oblacnost_zatazeno.snd";
    default:
        return nullptr;
    }
}

// The change from one day's temperature to the next.
void SayTrend(TWavy& speech, long long change) {
    // A change beyond ±50 falls in no branch and says nothing. Example: 12 then 18 is +6, so
    // "_vyrazne" then "_otepleni".
    if (change == 0) {
        speech.AddSnippet("_beze_zmeny.snd");
    } else if (change >= 1 && change <= 4) {
        speech.AddSnippet("_otepleni.snd");
    } else if (change >= 5 && change <= 50) {
        speech.AddSnippet("_vyrazne.snd");
        speech.AddSnippet("_otepleni.snd");
    } else if (change <= -1 && change >= -4) {
        speech.AddSnippet("_ochlazeni.snd");
    } else if (change <= -5 && change >= -50) {
        speech.AddSnippet("_vyrazne.snd");
        speech.AddSnippet("_ochlazeni.snd");
    }
}

void SayForecastDay(TWavy& speech, const TForecast& forecast, int day) {
    // The degrees come first, then the sky snippet. A rain warning follows when the lower-cased
    // text without diacritics contains "dest", even inside a longer word.
    SayDegrees(speech, forecast.Teplota[day]);
    speech.AddPause(0.5);
    const std::string sky = StripDiacritics(LowerCz(forecast.Obloha[day]));
    const std::string snippet = SkySnippet(forecast.Obloha[day]);
    if (!snippet.empty()) speech.AddSnippet(snippet);
    if (sky.find("dest") != std::string::npos) {
        speech.AddPause(0.5);
        speech.AddSnippet("_pozor.snd");
        speech.AddPause(0.2);
        speech.AddSnippet("_dest.snd");
    }
}

} // namespace

void SayDegrees(TWavy& speech, double t) {
    // The number is said signed, but the noun goes by the magnitude: 1 takes "_stupen", 2 to 4
    // "_stupne", 0 and 5 up "_stupnu". -3.4 rounds to 3 and takes "_stupne".
    speech.SayNumberForm(Whole(t), 1);
    // std::abs covers the negative end that Whole gives for NaN.
    const int n = std::abs(Whole(std::fabs(t)));
    if (n == 1)
        speech.AddSnippet("_stupen.snd");
    else if (n >= 2 && n <= 4)
        speech.AddSnippet("_stupne.snd");
    else
        speech.AddSnippet("_stupnu.snd");
}

std::string SkySnippet(const std::string& sky) {
    std::string text = StripDiacritics(LowerCz(sky));
    // Only the text before the first comma names the file: "Polojasno, slabý vítr" gives
    // "_oblacnost_polojasno.snd".
    text = text.substr(0, text.find(','));
    // The text comes from a web page: it names a file of the sound set, never one elsewhere.
    if (text.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) return "";
    return "_oblacnost_" + text + ".snd";
}

void SayWeather(TWavy& speech, const TWeatherReading& reading, int month,
                const TForecast& forecast) {
    speech.BeginPhrase();
    AddWeather(speech, reading, month, forecast);
    speech.EndPhrase();
}

void AddWeather(TWavy& speech, const TWeatherReading& reading, int month,
                const TForecast& forecast) {
    // The verb follows the same magnitude rule as SayDegrees: 2 to 4 degrees take "_venku_jsou",
    // any other number "_venku_je".
    const int magnitude = std::abs(Whole(std::fabs(reading.Teplota)));
    speech.AddSnippet(magnitude >= 2 && magnitude <= 4 ? "_venku_jsou.snd" : "_venku_je.snd");
    SayDegrees(speech, reading.Teplota);
    speech.AddPause(0.5);

    if (const char* cloudiness = CloudinessSnippet(CloudEighths(reading.Oblacnost)))
        speech.AddSnippet(cloudiness);

    // Above 5 m/s a warning is said, and from 10 m/s the stronger word is added as well.
    if (reading.VitrRychlost > 5) {
        speech.AddPause(0.5);
        speech.AddSnippet("_pozor.snd");
        if (reading.VitrRychlost >= 10) {
            speech.AddSnippet("_prilis.snd");
            speech.AddPause(0.2);
        }
        speech.AddSnippet("_vitr.snd");
    }

    // Colder than the month's average and yet more humid, also in water per cubic metre.
    if (MonthAverageTemperature(month) > reading.Teplota &&
        MonthAverageHumidity(month) < reading.Vlhkost &&
        MonthAverageAbsolute(month) < reading.Absolutni) {
        speech.AddPause(0.5);
        speech.AddSnippet("_neprsi_nahodou.snd");
    }

    speech.AddPause(1);
    speech.AddSnippet("_predpoved.snd");
    speech.AddPause(0.2);
    // A forecast that could not be read is spoken as an error with its Status number instead of
    // the three days.
    if (forecast.Status != 0) {
        speech.AddSnippet("_pozor.snd");
        speech.AddPause(0.2);
        speech.AddSnippet("_chyba.snd");
        speech.AddSnippet("_cislo.snd");
        speech.SayNumber(forecast.Status);
    } else {
        speech.AddSnippet("_dnes.snd");
        SayForecastDay(speech, forecast, 0);
        speech.AddPause(0.5);
        speech.AddSnippet("_zitra.snd");
        // The sum is taken in long long, so the difference of two int temperatures cannot
        // overflow; each trend is said before that day's degrees.
        SayTrend(speech, 0LL + forecast.Teplota[1] - forecast.Teplota[0]);
        SayForecastDay(speech, forecast, 1);
        speech.AddPause(0.5);
        speech.AddSnippet("_pozitri.snd");
        SayTrend(speech, 0LL + forecast.Teplota[2] - forecast.Teplota[1]);
        SayForecastDay(speech, forecast, 2);
    }
}
