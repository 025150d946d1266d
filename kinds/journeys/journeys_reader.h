#pragma once
// Train and bus connections between Brno and one destination, read from the resident portal's
// journey planner page by its markers.
//
// Texts are Windows-1250 as printed on the page. Error codes: ReadJourneys −1 (empty page),
// −2 (nothing but connection markers), −101 … −106 (a connection), −111 … −119 (a stop).

#include <string>
#include <string_view>
#include <vector>

// One stop of a connection.
struct TDoprava_Stanice {
    std::string Nazev;   // stop name
    std::string Prijezd; // arrival time
    std::string Odjezd;  // departure time
    std::string Datum;   // the connection's date
    // The information row under the stop: "<br>" became "@", ">>" stays.
    std::string Info;
    // The vehicle of the ride from this stop: "vlak", "autobus", "přesun" or empty.
    std::string Prostredek;
};

// One connection.
struct TDoprava_Spoj {
    std::vector<TDoprava_Stanice> Zastavky; // in travel order
    std::string Datum;
    std::string Doba;       // travel time ("min" or "hod")
    std::string Vzdalenost; // distance ("km")
    std::string Cena;       // price ("Kč")
};

// A search result: the connections in page order.
struct TDoprava {
    std::vector<TDoprava_Spoj> Spoje;
};

// The planner's address for a search (date "YYYY-MM-DD", time "HH:MM:SS"; direction 1 from Brno
// to the destination, 0 back). The vehicles come from Ini.Doprava.Vozidla. The destination is
// sent with spaces as "+", letters, digits and "-._~" as they are and every other byte as
// "%XX" of its Windows-1250 code, the form the portal decodes back to the same text.
std::string JourneysUrl(std::string_view date, std::string_view time, int direction,
                        std::string_view destination);
// The destination as it is sent in the query.
std::string EncodeDestination(std::string_view destination);

// Downloads the planner page for the destination at `destinationIndex` of Ini.Doprava.Destinace
// and reads it into `result` (replaced). Connections without any stop are left out. The number
// of connections, or a negative code.
int ReadJourneys(TDoprava& result, std::string_view date, std::string_view time, int direction,
                 int destinationIndex);
// Reads a downloaded planner page (the part of ReadJourneys behind the download).
int ReadJourneysPage(TDoprava& result, std::string_view page);
// One connection piece: the number of stops, or −1 … −6, or a stop's code − 10.
int ReadConnection(std::string_view piece, TDoprava_Spoj& connection);
// One stop piece: 0, or −1 … −9.
int ReadConnectionStop(std::string_view piece, std::string_view date, TDoprava_Stanice& stop);
