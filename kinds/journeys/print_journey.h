#pragma once
// Printing the connection under the row cursor: the print dialog, then one page with the stops,
// their times, vehicles and notes, and the travel time, distance and price. The printer comes
// from the module libhl_print.so (print/), loaded when the user first prints.

#include <filesystem>
#include <string>

class KindHost;
class QPainter;
class QRect;
struct HlPrintModule;
struct TDoprava;
struct TDoprava_Spoj;

// Asks for the printer and prints the connection of `journeys` under the row cursor. Nothing
// when the dialog is cancelled or there is no connection to print; a Czech message box when the
// printer module cannot be loaded or the print job fails.
void PrintJourney(KindHost& host, const TDoprava& journeys);
// Draws the connection on a printer's page: `page` is its printable area in printer pixels at
// `dpi`, the painter's origin at its top-left corner; the vehicle pictures come from the program
// folder's "obr". False (nothing drawn) for a connection without stops.
bool PrintConnection(QPainter& painter, const QRect& page, int dpi, const TDoprava_Spoj& spoj,
                     const std::filesystem::path& programFolder);

// A PDF file that PrintJourney writes to instead of asking for a printer (empty: ask).
void SetJourneyPrintFile(const std::filesystem::path& pdf);

// The printer module: loaded from the file once; null when it cannot be loaded or is of another
// build. `error` (when given) gets the loader's reason.
const HlPrintModule* LoadPrintModule(const std::filesystem::path& module,
                                     std::string* error = nullptr);
// The module PrintJourney loads: libhl_print.so beside the running executable unless set here
// (empty: back to that).
void SetPrintModule(const std::filesystem::path& module);
std::filesystem::path PrintModule();
