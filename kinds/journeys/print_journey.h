#pragma once
// Printing the connection under the row cursor: the print dialog, then one page with the stops,
// their times, vehicles and notes, and the travel time, distance and price.

#include <filesystem>

class KindHost;
class QPrinter;
struct TDoprava;
struct TDoprava_Spoj;

// Asks for the printer and prints the connection of `journeys` under the row cursor. Nothing
// when the dialog is cancelled.
void PrintJourney(KindHost& host, const TDoprava& journeys);
// Prints the connection on the printer; the vehicle pictures come from the program folder's
// "obr". False when the print job could not start.
bool PrintConnection(QPrinter& printer, const TDoprava_Spoj& spoj,
                     const std::filesystem::path& programFolder);

// A PDF file that PrintJourney writes to instead of asking for a printer (empty: ask).
void SetJourneyPrintFile(const std::filesystem::path& pdf);
