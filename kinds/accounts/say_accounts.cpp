// The spoken household accounts.

#include "kinds/accounts/say_accounts.h"

#include <algorithm>
#include <cmath>

#include "common/czech_dates.h"
#include "common/datetime.h"
#include "speech/wavy.h"

namespace {

// Month balances beyond 20000 korun either way are spoken as _prilis _mnoho instead of an amount.
// A forecast that is not inside that range is left out.
constexpr double kTooMuch = 20000;

void Good(TWavy& s) {
    s.AddSnippet("fanfara.wav");
    s.AddSnippet("_super.snd");
    s.AddPause(0.5);
}

void Bad(TWavy& s) {
    s.AddSnippet("chyba.wav");
    s.AddSnippet("_pozor.snd");
    s.AddPause(0.5);
}

void Crowns(TWavy& s, double amount) {
    // Rounded through WholeCrowns, halves to even and kept within int, before SayCrowns.
    s.SayCrowns(WholeCrowns(amount));
}

void SayBalance(TWavy& s, double amount) {
    // A positive amount gets the good jingle and _plus. A negative one gets the bad jingle only.
    // Zero gets neither.
    if (amount > 0) {
        Good(s);
        s.AddSnippet("_plus.snd");
    } else if (amount < 0) {
        Bad(s);
    }
}

void Weekday(TWavy& s, TDateTime day) {
    static const char* const kWeekdays[] = {"_v_pondeli.snd",  "_v_utery.snd", "_ve_stredu.snd",
                                            "_ve_ctvrtek.snd", "_v_patek.snd", "_v_sobotu.snd",
                                            "_v_nedeli.snd"};
    // The clamp keeps the table index within 0..6.
    s.AddSnippet(kWeekdays[std::clamp(DayOfWeekIso(day), 1, 7) - 1]);
}

void SayReserves(TWavy& s, const TAccounts& a) {
    static const char* const kDays[] = {"_dnes.snd", "_zitra.snd", "_pozitri.snd"};
    Good(s);
    for (int k = 0; k < 3; ++k) {
        // One-second pauses separate the three reserves; none comes before the first.
        if (k > 0) s.AddPause(1);
        s.AddSnippet("_rezerva.snd");
        s.AddPause(0.2);
        s.AddSnippet(kDays[k]);
        Crowns(s, a.Reserve(k));
    }
}

void SayCatchUp(TWavy& s, const TAccounts& a, TDateTime today) {
    const int days = a.DaysToCatchUp();
    Bad(s);
    s.AddSnippet("_prekrocen_rozpocet.snd");
    s.AddPause(0.5);
    s.AddSnippet("_k_vyrovnani_rozpoctu_dojde.snd");
    s.SayDayOffset(days);
    // Two reserves, on the catch-up day and the day after. Each is named by the weekday of today +
    // k, where the screen uses DayLabel.
    for (int k = days; k <= days + 1; ++k) {
        s.AddPause(1);
        s.AddSnippet("_rezerva.snd");
        Weekday(s, AddDays(today, k));
        Crowns(s, a.Reserve(k));
    }
}

void SayExhausted(TWavy& s) {
    Bad(s);
    s.AddSnippet("_prekrocen_rozpocet.snd");
    s.AddPause(0.5);
    s.AddSnippet("_vyrovnaneho_rozpoctu_uz_nelze_dosahnout.snd");
}

} // namespace

void SayAccounts(TWavy& s, const TAccounts& a, TDateTime today) {
    // Every snippet up to EndPhrase joins one phrase, and no path returns early.
    s.BeginPhrase();
    s.AddSnippet("_bilance_tento_mesic.snd");
    s.AddPause(0.5);
    SayBalance(s, a.MonthBalance);
    // Beyond −20000 the minus is said explicitly, because no amount follows.
    if (a.MonthBalance < -kTooMuch) {
        s.AddSnippet("minus.wav");
        s.AddSnippet("_prilis.snd");
        s.AddSnippet("_mnoho.snd");
    } else if (a.MonthBalance > kTooMuch) {
        s.AddSnippet("_prilis.snd");
        s.AddSnippet("_mnoho.snd");
    } else {
        Crowns(s, a.MonthBalance);
    }

    // A forecast of 20000 or more either way is skipped whole, pause and label included.
    if (std::fabs(a.MonthForecast) < kTooMuch) {
        s.AddPause(1);
        s.AddSnippet("_prognoza.snd");
        SayBalance(s, a.MonthForecast);
        Crowns(s, a.MonthForecast);
    }

    s.AddPause(1);
    s.AddSnippet("_jidlo.snd");
    s.AddPause(0.5);
    Crowns(s, a.Food);
    s.AddPause(0.5);

    // The same choice as DrawAccounts, so screen and speech agree.
    switch (FoodState(a)) {
    case TFoodState::Reserve:
        SayReserves(s, a);
        break;
    case TFoodState::CatchUp:
        SayCatchUp(s, a, today);
        break;
    case TFoodState::Exhausted:
        SayExhausted(s);
        break;
    case TFoodState::Even:
        break;
    }
    s.EndPhrase();
}
