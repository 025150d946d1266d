/*
 * Picks up to three departures and speaks them as one TWavy phrase. OfferToSlots fills the slots
 * in the order the departures are offered, so the filled slots always come first. SayDepartures
 * reads them up to the first free slot. Each departure's minutes are counted from a fresh Now() at
 * the moment it is spoken. SpokenLineNumber gives the number said after "číslo", or nothing when
 * it finds none.
 */
#include "kinds/departures/departures_speech.h"

#include "common/czech_dates.h"
#include "common/datetime.h"

namespace {

// A tram, and any value outside the three kinds, is spoken as "_salina.snd".
const char* VehicleSnippet(VehicleKind kind) {
    switch (kind) {
    case VehicleKind::Bus:
        return "_autobus.snd";
    case VehicleKind::Trolleybus:
        return "_trolejbus.snd";
    case VehicleKind::Tram:
        break;
    }
    return "_salina.snd";
}

// "za jednu minutu", "za tři minuty", "za deset minut".
void SayMinutesAhead(TWavy& speech, int minutes) {
    // Only a count of one has its own snippet; every other count goes through SayNumberForm with
    // form 2.
    if (minutes == 1)
        speech.AddSnippet("1c.wav");
    else
        speech.SayNumberForm(minutes, 2);
    // The table's order must follow the categories TWavy::PluralCategory returns: 1 picks
    // "_minutu", 3 picks "_minuty", 10 picks "_minut".
    static const char* const kWords[] = {"_minut.snd", "_minutu.snd", "_minuty.snd"};
    speech.AddSnippet(kWords[TWavy::PluralCategory(minutes)]);
}

} // namespace

void OfferToSlots(TDepartureSlots& slots, const TTOdj_Separ& departure) {
    for (TTOdj_Separ& slot : slots) {
        if (slot.Odjezd.empty()) {
            slot = departure;
            return;
        }
    }
}

void SayDepartures(TWavy& speech, const TDepartureSlots& slots) {
    // No phrase is begun when nothing was offered, so silence produces no empty phrase.
    if (slots[0].Odjezd.empty()) return;
    speech.BeginPhrase();
    // Filled slots are contiguous, so the first empty Odjezd ends the list.
    for (std::size_t k = 0; k < slots.size() && !slots[k].Odjezd.empty(); ++k) {
        const TTOdj_Separ& departure = slots[k];
        speech.AddSnippet(k == 0 ? "_prvni_spoj_do_mesta_jede.snd" : "_nasleduje.snd");
        const TimeParts time = DecodeTime(TimeTextToTime(departure.Odjezd));
        speech.SayTime(time.hour, time.minute, true);
        speech.AddPause(0.2);
        speech.AddSnippet("_to_je.snd");
        speech.AddSnippet("_za.snd");
        SayMinutesAhead(speech, MinutesUntilDeparture(departure.Odjezd, Now()));
        speech.AddPause(0.2);
        speech.AddSnippet(VehicleSnippet(departure.Druh));
        // A line text without digits, such as "X", is spoken with no "číslo".
        if (const std::optional<int> line = SpokenLineNumber(departure.Linka)) {
            speech.AddSnippet("_cislo.snd");
            speech.SayNumberForm(*line, 0);
        }
        speech.AddPause(0.5);
    }
    speech.EndPhrase();
}

std::optional<int> SpokenLineNumber(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && (line[at] < '0' || line[at] > '9')) ++at;
    if (at == line.size()) return std::nullopt;
    int n = 0;
    // Nine digits at most keep the number in range; no real line comes near.
    for (int digits = 0; at < line.size() && line[at] >= '0' && line[at] <= '9' && digits < 9;
         ++at, ++digits)
        n = n * 10 + (line[at] - '0');
    return n;
}
