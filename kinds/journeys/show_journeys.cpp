// The journey kind: connections between Brno and one destination of the list, drawn as rows with
// their rides, marked by the row cursor, and the first ones spoken.

#include "kinds/journeys/journeys_kind.h"

#include <QEventLoop>
#include <QTimer>

#include "app/main/launch_params.h"
#include "app/main/navigation_bar.h"
#include "app/main/row_cursor.h"
#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/drawing.h"
#include "common/servers.h"
#include "common/wait_cursor.h"
#include "kinds/journeys/journey_parts.h"
#include "kinds/journeys/journeys_reader.h"
#include "kinds/journeys/print_journey.h"
#include "settings/ini.h"

namespace {

constexpr TColor kDarkBlue = 0xAA0000;
constexpr TColor kGreen = 0x008000;
constexpr TColor kDarkGreen = 0x006600;
// The fixed end of every journey: the direction decides whether it is the start or the goal.
constexpr char kHome[] = "Brno";
// At most this many connections are spoken, and only those that leave in more than 10 minutes.
constexpr int kSpokenSlots = 3;
// The buttons of Left (the way back) and Right (the next connections).
constexpr NavigationActions kActions = {"Cesta zpět"_cz, "Další spoje"_cz};

void SetFont(Canvas& c, int size, FontStyles style, TColor colour) {
    c.font.size = size;
    c.font.style = style;
    c.font.color = colour;
}

void Line(Canvas& c, TColor colour, int x1, int y1, int x2, int y2) {
    c.pen = {colour, 1, true};
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// The heading: where from, an arrow, where to, a line under them and the emblem.
void DrawHeading(Canvas& c, std::string_view from, std::string_view to) {
    const int width = c.Width();
    SetFont(c, 24, fsBold, kDarkBlue);
    DrawText(c, 30, 25, 0, from, haLeft, vaTop);
    // The arrow and the destination follow the width of `from`: a name 60 pixels wide puts the
    // arrow's centre at 120 and the destination at 140.
    const int w = TextExtent(c, from).width();
    DrawText(c, w + 80, 25, 0, to, haLeft, vaTop);
    SetFont(c, 48, fsBold, kDarkBlue);
    DrawArrow(c, w + 60, 8, haCenter);
    Line(c, kDarkBlue, 30, 65, width - 30, 65);
    const QImage& emblem = JourneyEmblem();
    c.Draw(width - emblem.width() - 30, 20, emblem);
}

// One connection row from its top y; returns the y behind it.
int DrawConnection(Canvas& c, const TDoprava_Spoj& spoj, int y) {
    const int width = c.Width();
    // The list must not be empty: front() and back() are read without a check. A connection of 3
    // stops starting at y 80 draws two ride lines and returns 156 (80+4+2·24+20+4).
    const std::vector<TDoprava_Stanice>& stops = spoj.Zastavky;
    SetFont(c, 26, fsBold, 0x0000FF);
    DrawText(c, 160, y, 0, stops.front().Odjezd, haRight, vaTop);
    y += 4;
    for (std::size_t t = 0; t + 1 < stops.size(); ++t) {
        SetFont(c, 12, fsBold, clBlack);
        DrawText(c, 220, y, 0, stops[t].Odjezd, haRight, vaTop);
        DrawText(c, 230, y, 0, stops[t].Nazev, haLeft, vaTop);
        c.font.size = 32;
        // The arrow is drawn at size 32, so it is lifted 16 pixels to sit level with the 12-point
        // texts.
        DrawArrow(c, width / 2 - 10, y - 16, haCenter);
        int x1 = width - 160;
        // When the vehicle has a picture, the arrival time and the stop name move left by the
        // picture's width.
        if (const QImage& picture = VehiclePicture(stops[t].Prostredek, false); !picture.isNull()) {
            c.Draw(x1, y, picture);
            x1 -= picture.width();
        }
        c.font.size = 12;
        DrawText(c, x1 - 10, y, 0, stops[t + 1].Prijezd, haRight, vaTop);
        DrawText(c, x1 - 70, y, 0, stops[t + 1].Nazev, haRight, vaTop);
        y += 24;
    }
    SetFont(c, 10, fsItalic, kDarkBlue);
    DrawText(c, 230, y, 0, spoj.Doba + ", " + spoj.Vzdalenost + ", " + spoj.Cena, haLeft, vaTop);
    y += 20;
    SetFont(c, 26, fsBold, kGreen);
    // Aligned to its bottom at y, so the final arrival sits on the green line drawn at the same y.
    DrawText(c, width - 30, y, 0, stops.back().Prijezd, haRight, vaBottom);
    Line(c, kDarkGreen, 30, y, width - 30, y);
    return y + 4;
}

// `shown` counts the rows drawn, not the slots spoken: the phrase may say that five connections
// were found and then read out only three.
void SpeakConnections(TWavy& speech, const std::vector<const TDoprava_Spoj*>& slots, int shown) {
    speech.AddSnippet("_nalezeno.snd");
    speech.SayNumberForm(shown, 3);
    speech.AddSnippet("_spojeni.snd");
    speech.AddPause(1);
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const TDoprava_Stanice& first = slots[k]->Zastavky.front();
        speech.AddSnippet(k == 0 ? "_prvni_spoj.snd" : "_nasleduje.snd");
        const TimeParts departure = TimeOfText(first.Odjezd);
        speech.SayTime(departure.hour, departure.minute, true);
        speech.AddPause(0.5);
        const int minutes = MinutesUntilDeparture(*slots[k]);
        SayVehicle(speech, first.Prostredek);
        speech.AddPause(0.2);
        SayLeavesIn(speech, minutes);
        speech.AddPause(1);
    }
}

} // namespace

// Today and now, direction 1 (from Brno), and the destination taken from the launch argument.
void JourneysKind::Show() {
    ShowJourneys(DateToSqlText(Today()), TimeText8(Now()), 1,
                 static_cast<std::uint8_t>(ArgumentNumber(Host().LaunchArgument())));
}

bool JourneysKind::OpenDetail() {
    Host().OpenDetailWindow(
        [this](TForm_Detail& detail) { DrawJourneyDetail(detail, Doprava, Speech()); });
    return true;
}

void JourneysKind::Print() {
    PrintJourney(Host(), Doprava);
}

std::vector<std::string> JourneysKind::RestartArguments() const {
    // Only the destination survives a restart; the date, time and direction start again from
    // Show's defaults.
    return {std::to_string(JourneyDestination)};
}

void JourneysKind::ShowJourneys(const std::string& date, const std::string& time,
                                std::uint8_t direction, std::uint8_t destination) {
    JourneyDate = date;
    JourneyTime = time;
    JourneyDirection = direction != 0;
    JourneyDestination = destination;
    // The list drawn before is gone: no row to open until the new one is there.
    RowCursor.Reset(0);
    Doprava.Spoje.clear();

    FitWindow(1000, CompactScreen ? 540 : 800);
    Canvas& c = canvas();
    const int width = c.Width();
    const int height = c.Height();
    DrawPanel(width / 2, height / 2, width - 40, height - 40);

    SetFont(c, 24, fsBold, kDarkBlue);
    const TPoleString& destinations = Ini.Doprava.Destinace;
    if (destinations.empty()) {
        AnnounceError("Nebyly zadány žádné destinace..."_cz, 0, "DOPRAVA");
        return;
    }
    // An index past the list falls back to the first destination, e.g. 5 with three destinations
    // gives 0.
    if (JourneyDestination >= static_cast<int>(destinations.size())) JourneyDestination = 0;
    const std::string& place = destinations[static_cast<std::size_t>(JourneyDestination)];
    if (JourneyDirection)
        DrawHeading(c, kHome, place);
    else
        DrawHeading(c, place, kHome);
    // Shows the heading before the read, so the user sees where the journey goes while waiting.
    Present();

    int count = 0;
    {
        WaitCursor hourglass;
        const int direction01 = JourneyDirection ? 1 : 0;
        count = ReadJourneys(Doprava, date, time, direction01, JourneyDestination);
        if (count == 0) {
            // The planner sometimes answers empty the first time: once more after a second.
            // The window keeps painting meanwhile; keys wait.
            QEventLoop pause;
            QTimer::singleShot(1000, &pause, &QEventLoop::quit);
            pause.exec(QEventLoop::ExcludeUserInputEvents);
            count = ReadJourneys(Doprava, date, time, direction01, JourneyDestination);
        }
    }
    // The number alone tells the user nothing: the line names where the planner is set.
    if (count < 0) {
        // A negative count is the reader's error code.
        AnnounceError(std::string("Při zjišťování dopravního spojení došlo k chybě č. "_cz) +
                          std::to_string(count),
                      count, kServersPageTitle);
        return;
    }
    if (Doprava.Spoje.empty()) {
        AnnounceError("Nebylo zjištěno žádné dopravní spojení..."_cz, count,
                      PortalNotSet(Servers().Web) ? kServersPageTitle : "");
        return;
    }

    // Set up for every connection read; once drawing shows how many fit, it is narrowed to those.
    RowCursor.Setup(&c, static_cast<int>(Doprava.Spoje.size()), 94, 45, 40);
    int y = 80;
    int shown = 0;
    std::vector<const TDoprava_Spoj*> slots;
    for (std::size_t i = 0; i < Doprava.Spoje.size(); ++i) {
        // No row starts below height − 200, e.g. below 600 on an 800-pixel window; a row starting
        // at 590 is still drawn in full.
        if (y > height - 200) break;
        RowCursor.SetRowTop(static_cast<int>(i), y + 14);
        const TDoprava_Spoj& spoj = Doprava.Spoje[i];
        y = DrawConnection(c, spoj, y);
        // Connections that leave within 10 minutes are drawn but not spoken, as the user could
        // hardly catch them.
        if (static_cast<int>(slots.size()) < kSpokenSlots && MinutesUntilDeparture(spoj) > 10)
            slots.push_back(&spoj);
        ++shown;
    }
    // The rows are of different heights: their tops stay with the cursor for the keys.
    const std::vector<std::int32_t> tops(RowCursor.RowTops.begin(),
                                         RowCursor.RowTops.begin() + shown);
    RowCursor.Reset(shown);
    RowCursor.RowTops = tops;
    // The navigation bar names at most the first 10 destinations.
    const std::vector<std::string> labels(
        destinations.begin(),
        destinations.begin() +
            static_cast<std::ptrdiff_t>(std::min<std::size_t>(10, destinations.size())));
    Host().DrawNavigationBar(labels, JourneyDestination, &kActions);
    Present();

    // The slots point into the list: it is cut only after the phrase.
    if (shown == 0) {
        // Nothing fitted on the window, even though connections were read.
        AnnounceError("Nenalezen žádný spoj..."_cz, 0);
    } else {
        TWavy& speech = Speech();
        speech.BeginPhrase();
        SpeakConnections(speech, slots, shown);
        speech.EndPhrase();
    }
    // Cut to the drawn rows, so detail and print reach only connections the cursor can mark.
    Doprava.Spoje.resize(static_cast<std::size_t>(shown));
}
