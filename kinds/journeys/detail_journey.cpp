// The detail window's journey branch: the connection under the row cursor ride by ride, and
// spoken: when it leaves, its departure and arrival and how long it takes.

#include "app/main/detail_window.h"

#include "app/main/row_cursor.h"
#include "common/czech_dates.h"
#include "common/drawing.h"
#include "common/string_routines.h"
#include "kinds/journeys/journey_parts.h"
#include "kinds/journeys/journeys_kind.h"
#include "kinds/journeys/journeys_reader.h"
#include "speech/wavy.h"

namespace {

constexpr TColor kDarkBlue = 0xAA0000;
constexpr TColor kGrey = 0x808080;
constexpr TColor kGreen = 0x008000;

// Only the size and colour change; the style stays, so the bold set before the rows applies to all
// of them.
void Font(Canvas& c, int size, TColor colour) {
    c.font.size = size;
    c.font.color = colour;
}

// The pen is set on every call, so the line never depends on a pen left by earlier drawing.
void Line(Canvas& c, int x1, int y, int x2) {
    c.pen = {kDarkBlue, 1, true};
    c.MoveTo(x1, y);
    c.LineTo(x2, y);
}

// Needs a non-empty Zastavky, because it uses front() and back(); DrawJourneyDetail checks this
// before calling. The phrase speaks the first stop's vehicle, the minutes until it leaves, the
// departure and arrival times, and then the duration.
void SpeakConnection(TWavy& speech, const TDoprava_Spoj& spoj) {
    static const char* const kHours[] = {"_hodin.snd", "_hodina.snd", "_hodiny.snd"};
    static const char* const kMinutes[] = {"_minut.snd", "_minuta.snd", "_minuty.snd"};
    const TDoprava_Stanice& first = spoj.Zastavky.front();
    const TDoprava_Stanice& last = spoj.Zastavky.back();
    speech.BeginPhrase();
    SayVehicle(speech, first.Prostredek);
    SayLeavesIn(speech, MinutesUntilDeparture(spoj));
    speech.AddPause(0.5);
    speech.AddSnippet("_odjezd.snd");
    const TimeParts departure = TimeOfText(first.Odjezd);
    speech.SayTime(departure.hour, departure.minute, true);
    speech.AddPause(0.5);
    speech.AddSnippet("_prijezd.snd");
    const TimeParts arrival = TimeOfText(last.Prijezd);
    speech.SayTime(arrival.hour, arrival.minute, true);
    speech.AddPause(0.5);
    speech.AddSnippet("_to_je.snd");
    // Example: a departure at 23:50 and an arrival at 0:20 give 1200 − 85800 = −84600 seconds,
    // which becomes 1800 seconds, spoken as 30 minutes with no hours.
    int seconds =
        SecondsOfDay(TimeTextToTime(last.Prijezd)) - SecondsOfDay(TimeTextToTime(first.Odjezd));
    // An arrival earlier in the day than the departure is on the next day.
    if (seconds < 0) seconds += 24 * 3600;
    const int th = seconds / 3600;
    // Hours are said only when there is at least one; minutes are always said, even 0.
    if (th > 0) {
        speech.SayNumberForm(th, 2);
        speech.AddSnippet(kHours[TWavy::PluralCategory(th)]);
    }
    // These are the minutes left over past whole hours: 5400 seconds gives th = 1 and tm = 90 − 60
    // = 30.
    const int tm = seconds / 60 - 60 * th;
    speech.SayNumberForm(tm, 2);
    speech.AddSnippet(kMinutes[TWavy::PluralCategory(tm)]);
    speech.EndPhrase();
}

} // namespace

void DrawJourneyDetail(TForm_Detail& detail, const TDoprava& journeys, TWavy& speech) {
    // A negative cursor index converts to a huge size_t and fails the bound check below, so
    // nothing is drawn.
    const std::size_t index = static_cast<std::size_t>(RowCursor.CurrentIndex());
    if (index >= journeys.Spoje.size() || journeys.Spoje[index].Zastavky.empty()) return;
    const TDoprava_Spoj& spoj = journeys.Spoje[index];
    const std::vector<TDoprava_Stanice>& stops = spoj.Zastavky;
    Canvas& c = detail.canvas();
    const int w = c.Width();
    const int h = c.Height();
    const std::string today = DateText(Today());
    const std::string year = std::to_string(DecodeDayMonthYear(Today()).year);

    DrawText(c, 30, 25, 0, stops.front().Nazev, haLeft, vaTop);
    // x1 is where the first stop's name ends; the arrow goes at x1 + 30, between the two names.
    const int x1 = 30 + TextExtent(c, stops.front().Nazev).width();
    DrawText(c, x1 + 50, 25, 0, stops.back().Nazev, haLeft, vaTop);
    c.font.size = 48;
    DrawArrow(c, x1 + 30, 8, haCenter);
    Line(c, 30, 70, w - 30);
    c.font.style = fsBold;

    int y = 80;
    // One row is drawn per ride, from stop i to stop i + 1, so a connection with a single stop
    // draws no rows. The first departure is drawn red and the last arrival green.
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const TDoprava_Stanice& stop = stops[i];
        const TDoprava_Stanice& next = stops[i + 1];
        Font(c, 18, i == 0 ? clRed : clBlack);
        DrawText(c, 100, y, 0, stop.Odjezd, haRight, vaTop);
        Font(c, 18, clBlack);
        DrawText(c, 120, y, 0, stop.Nazev, haLeft, vaTop);
        Font(c, 48, clBlack);
        DrawArrow(c, w / 2, y - 16, haRight);
        Font(c, 18, clBlack);
        DrawText(c, w - 120, y, 0, next.Nazev, haRight, vaTop);
        Font(c, 18, i + 2 == stops.size() ? kGreen : clBlack);
        DrawText(c, w - 40, y, 0, next.Prijezd, haRight, vaTop);
        if (const QImage& picture = VehiclePicture(stop.Prostredek, true); !picture.isNull())
            c.Draw(w / 2, y, picture);
        Font(c, 12, kGrey);
        // The date is printed only when the stop's date, with its spaces removed and the year
        // appended, differs from today's date text.
        if (RemoveSpaces(stop.Datum) + year != today)
            DrawText(c, 100, y + 40, 0, stop.Datum, haRight, vaTop);
        int y2 = y + 40;
        TPoleString info;
        // Info is split on "@". Piece 0 goes on the left, piece 1 on the right, and piece 2
        // centred on an extra line. With no pieces the rule falls at y + 44; with one or two it
        // falls at y + 68; with three it falls at y + 92, and the next row starts 8 below the
        // rule.
        const int pieces = SeznamToPole(stop.Info, "@", info);
        if (pieces >= 1) {
            if (!info[0].empty()) DrawText(c, 120, y2, 0, info[0], haLeft, vaTop);
            if (pieces >= 2 && !info[1].empty())
                DrawText(c, w - 120, y2, 0, info[1], haRight, vaTop);
            y2 = y + 64;
        }
        if (pieces >= 3) {
            if (!info[2].empty()) DrawText(c, w / 2, y2, 0, info[2], haCenter, vaTop);
            y2 += 24;
        }
        Line(c, 30, y2 + 4, w - 30);
        y = y2 + 12;
    }
    Font(c, 18, kDarkBlue);
    // The summary at the bottom joins Doba, Vzdalenost and Cena with commas.
    DrawText(c, w / 2, h - 30, 0, spoj.Doba + ", " + spoj.Vzdalenost + ", " + spoj.Cena, haCenter,
             vaBottom);
    // The window is shown before the phrase is put together and spoken.
    detail.Present();
    SpeakConnection(speech, spoj);
}
