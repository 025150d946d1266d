#pragma once
// The spoken part of the departures kind: up to three departures into town, each with its time,
// the minutes until it leaves, the vehicle and the line.

#include <array>
#include <optional>
#include <string_view>

#include "kinds/departures/departures_reader.h"
#include "speech/wavy.h"

// The departures to speak, in order; a slot whose Odjezd is empty is free.
using TDepartureSlots = std::array<TTOdj_Separ, 3>;

// Puts the departure into the first free slot; nothing when all three are taken.
void OfferToSlots(TDepartureSlots& slots, const TTOdj_Separ& departure);

// Speaks the filled slots as one phrase, the minutes counted from now: "první spoj do města jede
// 14 hodin 12 minut, to je za 7 minut, šalina číslo 12", then "následuje ..." for the others.
// Says nothing when the first slot is free.
void SayDepartures(TWavy& speech, const TDepartureSlots& slots);

// The line number to say: the first run of digits of the line text ("N89" gives 89); none when
// the text holds no digit.
std::optional<int> SpokenLineNumber(std::string_view line);
