#pragma once
// What the journey list, its detail window and its print share: the vehicle pictures, the arrow
// between two places, the minutes until a connection leaves and the spoken parts of a phrase.

#include <string_view>

#include <QImage>

#include "common/datetime.h"
#include "kinds/journeys/journeys_reader.h"

class Canvas;
class TWavy;

// The pictogram of a vehicle ("vlak", "autobus", "přesun"): 20 × 20 for the list, 60 × 40 for
// the detail window. Null for any other vehicle.
const QImage& VehiclePicture(std::string_view prostredek, bool large);
// The kind's emblem, 60 × 40.
const QImage& JourneyEmblem();

// The arrow between two places in the current canvas font and colour, its top at y and its box
// aligned at x like DrawText's horizontal anchor. The box is as wide as a digit.
void DrawArrow(Canvas& canvas, int x, int y, int hAlign);

// The day of a connection: its date text ("12. 12.") with the spaces removed and the current
// year added; a date more than half a year back is in the next year (a search over New Year).
// Today when the text is not a date.
TDateTime ConnectionDate(std::string_view datum);
// Minutes between now and the departure from the connection's first stop (rounded, halves to
// even). The connection must have a stop.
int MinutesUntilDeparture(const TDoprava_Spoj& connection);
// Hours and minutes of a time text "H:MM[:SS]".
TimeParts TimeOfText(std::string_view text);

// "_vlak.snd", "_autobus.snd" or "_presun_pesky.snd" by the vehicle; nothing for another.
void SayVehicle(TWavy& speech, std::string_view prostredek);
// "_za.snd" and the hours and minutes until a departure: "za jednu hodinu patnáct minut".
void SayLeavesIn(TWavy& speech, int minutes);
