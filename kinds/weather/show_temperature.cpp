// The weather kind: the station's reading drawn beside the thermometer with the month's averages,
// then the forecast page read and everything spoken as one phrase.

#include "kinds/weather/temperature_kind.h"

#include <algorithm>
#include <cmath>

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/download.h"
#include "common/drawing.h"
#include "common/numbers.h"
#include "common/servers.h"
#include "common/string_routines.h"
#include "db/mysql_binding.h"
#include "db/sql.h"
#include "kinds/weather/weather_climate.h"
#include "kinds/weather/weather_pictures.h"
#include "kinds/weather/weather_speech.h"

namespace {

// FitWindow asks for this size before anything is drawn, but DrawReading lays its panels out from
// the thermometer picture's size, not from these.
constexpr int kWindowWidth = 420;
constexpr int kWindowHeight = 565;
constexpr TColor kBoxPen = 0x222222;
constexpr TColor kBoxFill = 0xBBDDDD; // RGB (221, 221, 187)
constexpr TColor kMercury = 0x902222; // RGB (34, 34, 144)
constexpr TColor kTemperature = 0x0000FF;
constexpr TColor kHumidity = 0xFF0000;
constexpr TColor kWind = 0x008000;
constexpr int kValueSize = 48;
constexpr int kNoteSize = 10;

// The nearest whole number, halves to even, as text.
std::string WholeText(double value) {
    // std::nearbyint follows the current rounding mode, by default halves to even, so 2.5 gives
    // "2" and -0.4 gives "0".
    return std::to_string(static_cast<long long>(std::nearbyint(value)));
}

// The panel of one value and the value centred on it at (x, y).
void DrawValue(Canvas& c, KindHost& host, int x, int y, int panelHeight, TColor colour,
               const std::string& text, int textY) {
    // Size, style and colour are set on each call because DrawAverage leaves the canvas at the
    // small note size in regular style.
    host.DrawPanel(x, y, 200, panelHeight);
    c.font.size = kValueSize;
    c.font.style = fsBold;
    c.font.color = colour;
    DrawText(c, x, textY, 0, text, haCenter, vaCenter);
}

// The month's average beside a value, turned upwards along the panel's right edge.
void DrawAverage(Canvas& c, int x, int y, const std::string& text) {
    c.font.size = kNoteSize;
    c.font.style = 0;
    // Turned by 90 with its bottom at y, 100 pixels right of x, which is half the 200-pixel panel;
    // the colour stays the one DrawValue set.
    DrawText(c, x + 100, y, 90, text, haCenter, vaBottom);
}

} // namespace

// Draws the boxed thermometer at the top left, then three value panels down a column to its right,
// then the cloud-cover panel below them. The canvas is left in the last font and pen set here.
void TemperatureKind::DrawReading(const TWeatherReading& reading, int month) {
    Canvas& c = canvas();
    const QImage& thermometer = ThermometerPicture();
    const int w = thermometer.width();
    const int h = thermometer.height();
    c.pen = {kBoxPen, 1, true};
    c.brush = {kBoxFill, true};
    // The filled box shows through the picture's transparent background.
    c.Rectangle(0, 0, w, h + 2);
    c.Draw(1, 1, thermometer);

    // The mercury: 50 °C at y = 115, −50 °C 142 pixels above the bottom of the window.
    const TLine scale = LineThroughPoints(115, 50, c.Height() - 142, -50);
    const double top = scale.slope * reading.Teplota + scale.intercept;
    c.pen = {kMercury, 10, true};
    c.MoveTo(w / 2, h - 20);
    // The clamp keeps the cast to int defined for a reading far off the scale; the column rises
    // from 20 pixels above the picture's bottom to the reading's level.
    c.LineTo(w / 2, static_cast<int>(std::nearbyint(std::clamp(top, -1e6, 1e6))));

    const int x = w + 124;
    // For the 540-pixel thermometer each panel is 540 / 4 - 60 = 75 pixels high.
    const int panelHeight = h / 4 - 60;

    // Only a positive reading gets a sign: 12.6 gives "+13°C", 0.3 gives "+0°C", -3 gives "-3°C".
    std::string text =
        (reading.Teplota > 0 ? "+" : "") + WholeText(reading.Teplota) + std::string("°C"_cz);
    c.font.size = kValueSize;
    c.font.style = fsBold;
    int textHeight = c.TextHeight(text);
    // The first panel's centre is half a text height plus 24 pixels from the top, and each next
    // one is a text height plus 72 below, all measured in the 48-point bold font.
    const int y1 = textHeight / 2 + 24;
    DrawValue(c, Host(), x, y1, panelHeight, kTemperature, text, y1);
    DrawAverage(c, x, y1,
                std::string("prům. "_cz) + WholeText(MonthAverageTemperature(month)) +
                    std::string("°C"_cz));

    text = WholeText(reading.Vlhkost) + " %";
    c.font.size = kValueSize;
    c.font.style = fsBold;
    textHeight = c.TextHeight(text);
    const int y2 = y1 + textHeight + 72;
    DrawValue(c, Host(), x, y2, panelHeight, kHumidity, text, y2 - 4);
    DrawAverage(c, x, y2, std::string("prům. "_cz) + WholeText(MonthAverageHumidity(month)) + " %");
    // This note keeps the 10-point regular font that DrawAverage left and the humidity colour; its
    // bottom lies half a panel height below y2.
    DrawText(c, x, y2 + panelHeight / 2, 0,
             "abs. " + FormatFixed(reading.Absolutni, 1) + " g/m3 / " +
                 FormatFixed(MonthAverageAbsolute(month), 1) + " g/m3",
             haCenter, vaBottom);

    // The wind speed is shown unrounded, unlike the other values, and has no monthly average.
    text = std::to_string(reading.VitrRychlost) + " m/s";
    c.font.size = kValueSize;
    c.font.style = fsBold;
    textHeight = c.TextHeight(text);
    const int y3 = y2 + textHeight + 72;
    DrawValue(c, Host(), x, y3, panelHeight, kWind, text, y3);

    // The cloud-cover panel is spaced by the wind text's height and is as large as the cover
    // picture.
    const int y4 = y3 + textHeight + 72;
    DrawPanel(x, y4, kCloudinessSize, kCloudinessSize);
    const QImage& cloudiness = CloudinessPicture(CloudEighths(reading.Oblacnost));
    // When CloudEighths gives no number from 0 to 8, the picture is null and the panel stays
    // empty.
    if (cloudiness.isNull()) return;
    const int left = x - cloudiness.width() / 2;
    const int top4 = y4 - cloudiness.height() / 2;
    c.Draw(left, top4, cloudiness);
    // White would show through the window: the picture's white becomes the next colour down.
    for (int py = top4; py < top4 + cloudiness.height(); ++py)
        for (int px = left; px < left + cloudiness.width(); ++px)
            if (c.Pixel(px, py) == clWhite) c.SetPixel(px, py, clWhite - 1);
}

// The MySQL client is checked before the window is sized, so a missing client draws nothing. The
// station is read for today, its reading drawn and presented, and only then is the forecast
// downloaded and everything spoken.
void TemperatureKind::ShowTemperature() {
    if (MySqlClient().Status() != TMySqlBinding::Ready) {
        AnnounceError(kMySqlClientMissing, 0);
        return;
    }
    FitWindow(kWindowWidth, kWindowHeight);
    const TDateTime today = Today();
    TWeatherReading reading;
    // Each failure announces its own message and returns before any drawing; a failed connection
    // also names the servers page when SourceNotSet holds for the Pocasi source.
    switch (ReadWeatherStation(Databaze, today, reading)) {
    case wsNoConnection:
        AnnounceError("Počasí: chyba v připojení k databázi..."_cz, 0,
                      SourceNotSet(Servers().Pocasi, DefaultServers().Pocasi) ? kServersPageTitle
                                                                              : "");
        return;
    case wsQueryFailed:
        AnnounceError("Počasí: chyba v dotazu na teplotu..."_cz, 0);
        return;
    case wsNoReading:
        AnnounceError("Počasí: teplota nebyla na serveru zapsána..."_cz, 0);
        return;
    case wsOk:
        break;
    }

    const int month = DecodeDayMonthYear(today).month;
    DrawReading(reading, month);
    // The reading shows while the forecast page downloads.
    Present();
    // A page without the forecast calendar gives a non-zero Status, which AddWeather speaks as an
    // error number after the station's reading.
    const TForecast forecast = ReadForecast(DownloadText(Servers().Web.Predpoved + "/"), today);
    SayWeather(Speech(), reading, month, forecast);
}
