/*
 * Loads the journey kind's SVG pictograms once and keeps them, draws the arrow between two place
 * names, works out a connection's day and minutes to departure, and adds the spoken snippets for a
 * vehicle and a wait to a TWavy phrase. VehiclePicture and JourneyEmblem hold function-local
 * statics, so each picture is rendered on its first call and returned by reference afterwards.
 * MinutesUntilDeparture builds on ConnectionDate, and its result is what SayLeavesIn is meant to
 * speak.
 */
#include "kinds/journeys/journey_parts.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

#include "common/canvas.h"
#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/drawing.h"
#include "common/string_routines.h"
#include "common/svg_drawing.h"
#include "speech/wavy.h"

namespace {

// Starts from a fully transparent premultiplied image, so whatever the SVG leaves unpainted stays
// see-through over any background.
QImage Picture(const QString& resource, int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    RenderSvg(resource, painter, QRectF(0, 0, width, height));
    return picture;
}

struct VehiclePictures {
    QImage train, bus, walk;
};

VehiclePictures MakePictures(int width, int height) {
    return {Picture(QStringLiteral(":/obr/vlak.svg"), width, height),
            Picture(QStringLiteral(":/obr/autobus_doprava.svg"), width, height),
            Picture(QStringLiteral(":/obr/presun.svg"), width, height)};
}

} // namespace

// Both sets are rendered on the first call, whichever size is asked for. Any other vehicle text
// gets a reference to a null image, which callers can test with isNull.
const QImage& VehiclePicture(std::string_view prostredek, bool large) {
    static const VehiclePictures small = MakePictures(20, 20);
    static const VehiclePictures big = MakePictures(60, 40);
    static const QImage none;
    const VehiclePictures& set = large ? big : small;
    if (prostredek == "vlak") return set.train;
    if (prostredek == "autobus") return set.bus;
    if (prostredek == "přesun"_cz) return set.walk;
    return none;
}

const QImage& JourneyEmblem() {
    static const QImage emblem = Picture(QStringLiteral(":/obr/doprava.svg"), 60, 40);
    return emblem;
}

// The pen and brush are saved and put back, so the caller's outline and fill are unchanged
// afterwards. Example for a box 20 high: middle = y + 12, thickness = 1, head = 4; the shaft ends
// 4 short of the right edge, where the triangle's tip takes over.
void DrawArrow(Canvas& canvas, int x, int y, int hAlign) {
    const QSize box = canvas.TextExtent("0");
    const int width = box.width();
    int left = x;
    if (hAlign == haCenter) left = x - width / 2;
    if (hAlign == haRight) left = x - width;
    // A shaft and a head on the middle line of the letters.
    const int middle = y + box.height() * 3 / 5;
    const int thickness = std::max(1, box.height() / 12);
    const int head = std::max(2, box.height() / 5);
    const CanvasPen pen = canvas.pen;
    const CanvasBrush brush = canvas.brush;
    canvas.pen = {canvas.font.color, 1, false};
    canvas.brush = {canvas.font.color, true};
    canvas.FillRect(left, middle - thickness, left + width - head, middle + thickness + 1);
    canvas.Polygon({QPoint(left + width - head - 1, middle - head),
                    QPoint(left + width - 1, middle),
                    QPoint(left + width - head - 1, middle + head)});
    canvas.pen = pen;
    canvas.brush = brush;
}

// Example: on 30 December of year Y, "2. 1." first parses as 2 January Y, which is more than 183
// days back, so it is read again with Y + 1.
TDateTime ConnectionDate(std::string_view datum) {
    const TDateTime today = Today();
    const int year = DecodeDayMonthYear(today).year;
    const std::string compact = RemoveSpaces(datum);
    const std::optional<TDateTime> date = ParseShortDate(compact + std::to_string(year));
    if (!date) return today;
    if (*date < today - 183)
        return ParseShortDate(compact + std::to_string(year + 1)).value_or(today);
    return *date;
}

TimeParts TimeOfText(std::string_view text) {
    return DecodeTime(TimeTextToTime(text));
}

// front() needs at least one stop. The absolute value makes a departure already gone count the
// same as one still to come. Example: 90.6 s gives 90600 ms, then 90 s, then 1.5 min, which rounds
// to 2; 150 s gives 2.5, which rounds to 2.
int MinutesUntilDeparture(const TDoprava_Spoj& connection) {
    const TDoprava_Stanice& first = connection.Zastavky.front();
    const TDateTime departure = ConnectionDate(connection.Datum) + TimeTextToTime(first.Odjezd);
    // Whole seconds as a clock counts them (the part of a second dropped), then whole minutes,
    // halves to the even neighbour.
    const long long milliseconds = std::llround(std::abs(departure - Now()) * 86400000.0);
    return static_cast<int>(std::nearbyint(static_cast<double>(milliseconds / 1000) / 60.0));
}

void SayVehicle(TWavy& speech, std::string_view prostredek) {
    if (prostredek == "vlak")
        speech.AddSnippet("_vlak.snd");
    else if (prostredek == "autobus")
        speech.AddSnippet("_autobus.snd");
    else if (prostredek == "přesun"_cz)
        speech.AddSnippet("_presun_pesky.snd");
}

// Example for 75: "_za.snd", "1c.wav" and the hour word picked by PluralCategory(1), then 15 in
// form 2 and its minute word. The minutes are spoken even when they are 0. PluralCategory must
// return 0, 1 or 2 to index the three-entry tables.
void SayLeavesIn(TWavy& speech, int minutes) {
    static const char* const kHours[] = {"_hodin.snd", "_hodinu.snd", "_hodiny.snd"};
    static const char* const kMinutes[] = {"_minut.snd", "_minutu.snd", "_minuty.snd"};
    const int h = minutes / 60;
    const int m = minutes % 60;
    speech.AddSnippet("_za.snd");
    if (h > 0) {
        if (h == 1)
            speech.AddSnippet("1c.wav");
        else
            speech.SayNumberForm(h, 2);
        speech.AddSnippet(kHours[TWavy::PluralCategory(h)]);
    }
    if (m == 1)
        speech.AddSnippet("1c.wav");
    else
        speech.SayNumberForm(m, 2);
    speech.AddSnippet(kMinutes[TWavy::PluralCategory(m)]);
}
