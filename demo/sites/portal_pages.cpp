/*
 * Builds two sample pages of a transit portal as UTF-8 HTML. DeparturesPage steps minute by minute
 * through a window around now, keeps the minutes where a line's offset and headway give a
 * departure, sorts them and renders a table. JourneysPage reads the direction, vehicle kinds,
 * station, date and time from the query. It takes the destination from a static list or
 * synthesises one from a hash of the name, collects today's and tomorrow's departures from the
 * asked time and keeps the earliest eight. ConnectionHtml renders each one, reversing the rides
 * for the way back and accumulating arrival times.
 */
#include "demo/sites/portal_pages.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "demo/sites/sample_calendar.h"

namespace demo {

namespace {

// --- Departures ------------------------------------------------------------------------------

enum class Vehicle { Tram, LowTram, Trolleybus, Bus };

// One city line. The three headway fields cover the day, evening and early bands, and a night line
// uses day as its headway during the night.
struct Line {
    std::string_view number;
    Vehicle vehicle;
    std::string_view intoTown, outOfTown;
    int offset;              // minutes past the hour of the first departure
    int day, evening, early; // minutes between departures; 0: none then
    bool night;              // runs only at night
};

// Day 5:00-19:59, evening 20:00-23:29, early 4:30-4:59; the night lines 23:30-4:29.
constexpr Line kLines[] = {
    {"12", Vehicle::LowTram, "Hlavní nádraží", "Technologický park", 2, 8, 15, 15, false},
    {"9", Vehicle::Tram, "Česká", "Lesná, Čertova rokle", 5, 10, 20, 20, false},
    {"32", Vehicle::Trolleybus, "Moravské náměstí", "Kociánka", 1, 12, 20, 0, false},
    {"67", Vehicle::Bus, "Česká", "Řečkovice", 7, 15, 30, 30, false},
    {"N91", Vehicle::Bus, "Hlavní nádraží", "Řečkovice", 10, 30, 30, 30, true},
    {"N89", Vehicle::Bus, "Česká", "Kociánka", 25, 30, 30, 30, true},
};

// Minutes between departures of the line at a minute of the day; 0 when it does not run.
int Headway(const Line& line, int minute) {
    // The night window wraps midnight, from 23:30 (1410) up to 4:29 (269), hence the or.
    const bool nightTime = minute >= 23 * 60 + 30 || minute < 4 * 60 + 30;
    // Night lines run only in the night window, at the headway kept in day; day lines stop during
    // that window.
    if (line.night) return nightTime ? line.day : 0;
    if (nightTime) return 0;
    if (minute < 5 * 60) return line.early;
    if (minute < 20 * 60) return line.day;
    return line.evening;
}

// Picks the pictures from serial. Low-floor trams alternate with older trams on even and odd
// serials, a trolleybus is marked barrier-free on every third serial, and buses always are.
std::string VehicleCell(const Line& line, long serial) {
    switch (line.vehicle) {
    case Vehicle::LowTram:
        return serial % 2 == 0 ? R"(<img src="img/tram_nizka.gif"><img src="img/bezbarier.gif">)"
                               : R"(<img src="img/tram.gif">)";
    case Vehicle::Tram:
        return R"(<img src="img/tram.gif">)";
    case Vehicle::Trolleybus:
        return serial % 3 == 0 ? R"(<img src="img/trol.gif"><br><img src="img/bezbarier.gif">)"
                               : R"(<img src="img/trol.gif">)";
    case Vehicle::Bus:
        return R"(<img src="img/bus.gif"><img src="img/bezbarier.gif">)";
    }
    // Reached only for a Vehicle value outside the enumerators.
    return {};
}

// --- Journeys --------------------------------------------------------------------------------

struct Ride {
    std::string from, to; // stations
    int minutes;          // riding time
    std::string vehicle;  // "vlak", "autobus", "přesun"
    std::string info;     // the line, "<br>"-separated notes; {n} is the train number
};

// One way to reach a destination; departures from Brno run from firstMinute through lastMinute in
// steps of every.
struct Route {
    bool train;              // by train (vlak=on) or by bus (bus=on)
    int firstMinute;         // first departure from Brno
    int lastMinute;          // last departure
    int every;               // minutes between departures
    std::vector<Ride> rides; // from Brno; the way back takes them in reverse
    // km and price appear only in each connection's footer.
    int km;
    int price;
};

struct Destination {
    std::string name;
    std::vector<Route> routes;
};

// Built once on the first call, and a function-local static is initialised thread-safely. Pointers
// into it stay valid for the rest of the program.
const std::vector<Destination>& Destinations() {
    static const std::vector<Destination> destinations = {
        {"Blansko",
         {{true,
           4 * 60 + 40,
           23 * 60 + 10,
           60,
           {{"Brno hl.n.", "Blansko", 26, "vlak", "Os {n}<br>kolej 2"}},
           23,
           52},
          {true,
           5 * 60 + 10,
           21 * 60 + 10,
           120,
           {{"Brno hl.n.", "Blansko", 19, "vlak", "R {n} Svratka<br>kolej 1"}},
           23,
           64},
          {false,
           5 * 60 + 25,
           22 * 60 + 25,
           90,
           {{"Brno, ÚAN Zvonařka", "Blansko, aut.st.", 38, "autobus", "Linka 226"}},
           27,
           48}}},
        {"Tišnov",
         {{true,
           4 * 60 + 52,
           23 * 60 + 22,
           60,
           {{"Brno hl.n.", "Tišnov", 41, "vlak", "Os {n}<br>kolej 4"}},
           29,
           58},
          {false,
           5 * 60 + 5,
           21 * 60 + 35,
           75,
           {{"Brno, Česká", "Kuřim, aut.st.", 22, "autobus", "Linka 303"},
            {"Kuřim, aut.st.", "Kuřim", 3, "přesun", "150 m"},
            {"Kuřim", "Tišnov", 17, "vlak", "Os {n}<br>>> přestup v Kuřimi"}},
           31,
           62}}},
        {"Vyškov",
         {{true,
           4 * 60 + 35,
           22 * 60 + 35,
           60,
           {{"Brno hl.n.", "Vyškov na Moravě", 33, "vlak", "Sp {n}<br>kolej 5"}},
           43,
           76},
          {false,
           5 * 60 + 45,
           21 * 60 + 45,
           120,
           {{"Brno, ÚAN Zvonařka", "Vyškov, aut.st.", 45, "autobus", "Linka 109"}},
           39,
           70}}},
        {"Kuřim",
         {{true,
           4 * 60 + 52,
           23 * 60 + 52,
           30,
           {{"Brno hl.n.", "Kuřim", 18, "vlak", "Os {n}<br>kolej 4"}},
           15,
           36},
          {false,
           5 * 60 + 0,
           22 * 60 + 0,
           20,
           {{"Brno, Česká", "Kuřim, nám.", 24, "autobus", "Linka 310"}},
           13,
           32}}},
        {"Slavkov u Brna",
         {{false,
           5 * 60 + 15,
           22 * 60 + 15,
           45,
           {{"Brno, ÚAN Zvonařka", "Slavkov u Brna, aut.st.", 32, "autobus", "Linka 108"}},
           22,
           44},
          {true,
           5 * 60 + 20,
           21 * 60 + 20,
           120,
           {{"Brno hl.n.", "Holubice", 14, "vlak", "Os {n}<br>kolej 6"},
            {"Holubice", "Holubice, žel.st.", 4, "přesun", "200 m"},
            {"Holubice, žel.st.", "Slavkov u Brna, nám.", 12, "autobus",
             "Linka 611<br>>> přestup v Holubicích"}},
           24,
           52}}},
        {"Mikulov",
         {{true,
           5 * 60 + 40,
           20 * 60 + 40,
           120,
           {{"Brno hl.n.", "Břeclav", 32, "vlak", "R {n} Pálava<br>kolej 1"},
            {"Břeclav", "Mikulov na Moravě", 28, "vlak", "Os {n}<br>>> přestup v Břeclavi"}},
           78,
           138},
          {false,
           6 * 60 + 0,
           20 * 60 + 0,
           60,
           {{"Brno, ÚAN Zvonařka", "Mikulov, aut.st.", 60, "autobus", "Linka 109"}},
           52,
           98}}},
    };
    return destinations;
}

// A destination the sample list does not know: a train and a bus of plausible times.
Destination UnknownDestination(const std::string& name) {
    // Hashes the name so the same name gets the same times within a run; std::hash values may
    // differ between builds.
    const std::uint64_t seed = Mix(std::hash<std::string>{}(name));
    // The ride time is 20-69 minutes and also serves as the km; the prices are 20 and 30 crowns
    // above it.
    const int minutes = 20 + static_cast<int>(seed % 50);
    // The train's first departure falls between 5:05 and 5:44, and the bus ride takes 10 minutes
    // longer than the train's.
    return {name,
            {{true,
              5 * 60 + 5 + static_cast<int>(seed % 40),
              22 * 60,
              60,
              {{"Brno hl.n.", name, minutes, "vlak", "Os {n}"}},
              minutes,
              20 + minutes},
             {false,
              5 * 60 + 30,
              21 * 60,
              120,
              {{"Brno, ÚAN Zvonařka", name, minutes + 10, "autobus", "Linka 700"}},
              minutes,
              30 + minutes}}};
}

// minute exceeds 1439 for a departure on the following day. route points into Destinations() or
// into the caller's local unknown destination, so a Connection must not outlive the page build.
struct Connection {
    long minute; // departure, minutes from the midnight of the day asked for
    const Route* route;
};

// Emits two rows per stop. The first holds the station, arrival, departure and, when vehicle is
// set, a picture cell; the second holds the notes. info goes in unescaped so its <br> tags stay
// markup.
std::string StopRow(std::string_view station, const std::string& arrival,
                    const std::string& departure, std::string_view vehicle, std::string info) {
    std::string html = R"(    <tr><td class="TxtZleva" nowrap rowspan="2" id="stanice">)" +
                       Html(station) + R"(</td><td id="prijezd">)" + arrival +
                       R"(</td><td id="odjezd">)" + departure + "</td>";
    if (!vehicle.empty()) {
        // "vlak" and "autobus" have their own pictures; any other vehicle, such as "přesun", gets
        // the walking one.
        const std::string_view picture = vehicle == "vlak"      ? "vlak"
                                         : vehicle == "autobus" ? "bus"
                                                                : "pesky";
        html += R"(<td><img src="img/)" + std::string(picture) + R"(.gif" id=")" +
                std::string(vehicle) + R"("></td>)";
    }
    html += "</tr>\n";
    html += R"(    <tr valign="top"><td colspan="3">)" + info + "</td></tr>\n";
    return html;
}

std::string InfoText(std::string_view info, long serial) {
    std::string text(info);
    const std::size_t at = text.find("{n}");
    // Only the first {n} is replaced, by a number from 4700 to 4999: serial 305 gives 4705.
    if (at != std::string::npos) text.replace(at, 3, std::to_string(4700 + serial % 300));
    return text;
}

// Renders one connection: the date, a row per stop with times accumulated ride by ride, then a
// footer with duration, distance and price.
std::string ConnectionHtml(const Connection& c, bool fromBrno, TDateTime day) {
    const Route& route = *c.route;
    std::vector<Ride> rides = route.rides;
    // The way back visits the rides in reverse order and swaps each ride's ends, so Brno becomes
    // the last station.
    if (!fromBrno) {
        std::reverse(rides.begin(), rides.end());
        for (Ride& ride : rides) std::swap(ride.from, ride.to);
    }
    std::string html = "<tr valign=\"top\" id=\"spojeni\"><td>\n";
    html += "  <div class=\"TxtMalyStred\" id=\"datum\">" +
            DayMonthText(day + static_cast<double>(c.minute / 1440)) + "</div>\n  <table>\n";
    long minute = c.minute;
    // Stays empty for the first stop, which has no arrival.
    std::string arrival;
    for (std::size_t i = 0; i < rides.size(); ++i) {
        const Ride& ride = rides[i];
        html += StopRow(ride.from, arrival, ClockText(static_cast<int>(minute)), ride.vehicle,
                        InfoText(ride.info, c.minute + static_cast<long>(i)));
        minute += ride.minutes;
        arrival = ClockText(static_cast<int>(minute));
        // A transfer waits a little for the next ride.
        if (i + 1 < rides.size()) minute += ride.vehicle == "přesun" ? 2 : 1;
    }
    // The final stop gets its arrival but no departure, vehicle or notes.
    html += StopRow(rides.back().to, arrival, "", "", "");
    // The total includes the transfer waits, not just the riding time.
    const long total = minute - c.minute;
    html += "    <tr id=\"pata\"><td>" + std::to_string(total) + " min,&nbsp;" +
            std::to_string(route.km) + " km,&nbsp;" + std::to_string(route.price) +
            " Kč</td></tr>\n  </table>\n</td></tr>\n";
    return html;
}

} // namespace

// Lists departures of every line in both directions from 10 minutes before now to 3 hours after,
// for whatever stop is named; stop appears only in the heading.
std::string DeparturesPage(std::string_view stop, TDateTime now) {
    const int nowMinute = MinuteOfDay(now);
    struct Row {
        int minute; // from today's midnight; beyond 1440 tomorrow's
        const Line* line;
        bool intoTown;
        long serial;
    };
    std::vector<Row> rows;
    for (const Line& line : kLines) {
        for (int into = 0; into < 2; ++into) {
            // The other direction passes the stop a few minutes later.
            const int shift = into ? 0 : 3;
            // m stays unwrapped, so rows after midnight sort after those before it; just after
            // midnight the window starts at a negative m.
            for (int m = nowMinute - 10; m <= nowMinute + 180; ++m) {
                // Wraps m into 0-1439 for the timetable test: m = 1450 checks 0:10.
                const int minute = ((m % 1440) + 1440) % 1440;
                const int headway = Headway(line, minute);
                if (headway == 0) continue;
                if (((minute - line.offset - shift) % headway + headway) % headway != 0) continue;
                // The serial, m/7 plus offset, only varies the vehicle pictures from row to row.
                rows.push_back({m, &line, into == 1, m / 7 + static_cast<long>(line.offset)});
            }
        }
    }
    // stable_sort keeps equal minutes in kLines order, with the out-of-town row before the
    // into-town row as they were added.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.minute < b.minute; });

    std::string html = "<html>\n<head><meta charset=\"utf-8\"><title>MARELA - MHD</title></head>\n"
                       "<body>\n<table class=\"menu\"><tr><td><a href=\"marela.php\">Portál</a>"
                       "</td></tr></table>\n";
    html += "<h2>Odjezdy ze zastávky " + Html(stop) + "</h2>\n<table class=\"odjezdy\">\n";
    html += "<tr><th>Směr</th><th>Odjezd</th><th>Linka</th><th>Vozidlo</th></tr>\n";
    for (const Row& row : rows) {
        html += R"(<tr valign="top"><td class="smer">)" +
                std::string(row.intoTown ? row.line->intoTown : row.line->outOfTown) + "</td><td>" +
                ClockText(row.minute) + "</td><td>" + std::string(row.line->number) + "</td><td>" +
                VehicleCell(*row.line, row.serial) + "</td></tr>\n";
    }
    // The footer clock shows the current minute of the day.
    html += "</table>\n<table class=\"paticka\"><tr><td>Aktualizováno " + ClockText(nowMinute) +
            "</td></tr></table>\n<p>MARELA</p>\n</body>\n</html>\n";
    return html;
}

std::string JourneysPage(std::string_view target) {
    // smer=z means towards Brno and any other value means from Brno. Trains and buses each need
    // their =on flag, so a query with neither lists no connections.
    const bool fromBrno = QueryValue(target, "smer") != "z";
    const bool trains = QueryValue(target, "vlak") == "on";
    const bool buses = QueryValue(target, "bus") == "on";
    // The station name arrives in CP1250 and is converted so it can be compared with the UTF-8
    // names.
    const std::string place = Cp1250ToUtf8(QueryValue(target, "stanice"));
    TDateTime day = SqlDateToDate(QueryValue(target, "datum"));
    // A date that is zero or negative falls back to today.
    if (day <= 0) day = Today();
    const std::optional<TDateTime> time = ParseTime(QueryValue(target, "cas"));
    // Without a time the search starts from the current minute of the day, even when another date
    // is asked for.
    const int from = time ? SecondsOfDay(*time) / 60 : MinuteOfDay(Now());

    const Destination* destination = nullptr;
    Destination unknown;
    // Exact, case-sensitive name match. An unmatched name gets a synthetic destination held in
    // unknown, which outlives the connections that point at it.
    for (const Destination& d : Destinations())
        if (d.name == place) destination = &d;
    if (!destination) {
        unknown = UnknownDestination(place);
        destination = &unknown;
    }

    // The departures of every route on the day asked for and the next, from the time asked for.
    std::vector<Connection> connections;
    for (const Route& route : destination->routes) {
        // Routes of an unticked kind are skipped entirely.
        if ((route.train && !trains) || (!route.train && !buses)) continue;
        int length = 0;
        // length is the riding time without transfer waits.
        for (const Ride& ride : route.rides) length += ride.minutes;
        for (int dayOffset = 0; dayOffset < 2; ++dayOffset) {
            for (int m = route.firstMinute; m <= route.lastMinute; m += route.every) {
                // The way back leaves the destination so as to reach Brno as the way there
                // leaves it, shifted by half an hour.
                const long departure = dayOffset * 1440L + (fromBrno ? m : m + 30 - length % 15);
                // On the way back the Blansko local train has length 26, so each departure is m +
                // 30 - 11, and the 4:40 run becomes 4:59. Tomorrow's departures add 1440 and
                // always pass the from test.
                if (departure >= from) connections.push_back({departure, &route});
            }
        }
    }
    // std::sort does not keep the order of equal minutes, so two routes leaving together may
    // appear either way round.
    std::sort(connections.begin(), connections.end(),
              [](const Connection& a, const Connection& b) { return a.minute < b.minute; });
    // Only the earliest eight connections are shown.
    if (connections.size() > 8) connections.resize(8);

    const std::string heading = fromBrno ? "Brno - " + place : place + " - Brno";
    std::string html = "<html>\n<head><meta charset=\"utf-8\"><title>Dopravní spojení</title>"
                       "</head>\n<body>\n<h1>Spojení " +
                       Html(heading) +
                       "</h1>\n"
                       "<table class=\"spojeni\">\n";
    // Each connection's date comes from day plus the whole days contained in its minute.
    for (const Connection& c : connections) html += ConnectionHtml(c, fromBrno, day);
    html += "</table>\n</body>\n</html>\n";
    return html;
}

} // namespace demo
