// The television kind: the rest of today's programme of one channel, the running programme with
// its progress, the watched programmes in red and spoken.

#include "kinds/television/television_kind.h"

#include <algorithm>
#include <cmath>

#include "app/main/launch_params.h"
#include "app/main/navigation_bar.h"
#include "app/main/progress_bar.h"
#include "app/main/row_cursor.h"
#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/datetime.h"
#include "common/drawing.h"
#include "kinds/television/schedule_readers.h"
#include "kinds/television/schedule_times.h"
#include "kinds/television/tv_logos.h"
#include "kinds/television/tv_programme.h"
#include "kinds/television/watch_list.h"

namespace {

constexpr TColor kDarkBlue = 0xAA0000;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kGreen = 0x008000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kLightGrey = 0xEEEEEE;
// White is the window's see-through colour: the white letters on the bar are a shade off it.
constexpr TColor kBarWhite = 0xFEFEFE;
constexpr int kMaxRows = 10;
// The buttons of Left (the overview) and Right (the watched programmes).
constexpr NavigationActions kActions = {"Přehled"_cz, "Vesmír"_cz};

void SetFont(Canvas& c, int size, TColor colour) {
    c.font.size = size;
    c.font.style = fsBold;
    c.font.color = colour;
}

// For each programme the broadcast start (BroadcastSeconds) of the next one whose start can be
// read, -1 when none follows: the programme is over once that one has begun.
std::vector<long long> NextStarts(const std::vector<long long>& starts) {
    std::vector<long long> next(starts.size(), -1);
    for (std::size_t i = starts.size(); i-- > 1;)
        next[i - 1] = starts[i] >= 0 ? starts[i] : next[i];
    return next;
}

// The bar of how much of the running programme has passed: `percent` of its 94-pixel inside in
// green, the figure on it.
void DrawProgrammeProgress(Canvas& c, int x, int y, int h, int percent) {
    c.pen = {kGreen, 1, true};
    c.brush = {kLightGrey, true};
    c.Rectangle(x, y, x + 100, y + h);
    const int filled = static_cast<int>(std::nearbyint(percent * 94 / 100.0));
    c.pen = {kGreen, 1, false};
    c.brush = {kGreen, true};
    c.FillRect(x + 3, y + 3, x + 3 + filled, y + h - 3);
    const FontSpec spec{c.font.name, c.font.size, c.font.style,
                        percent <= 50 ? clBlack : kBarWhite};
    FitFontToHeight(c, spec, true, h - 6);
    DrawText(c, x + 50, y + h / 2, 0, std::to_string(percent) + " %", haCenter, vaCenter);
}

void SayChannel(TWavy& speech, std::string_view name) {
    struct Phrase {
        std::string_view name;
        const char* snippet;
    };
    static const Phrase kPhrases[] = {
        {"ČT 1"_cz, "_tv_ct1.snd"},
        {"ČT 2"_cz, "_tv_ct2.snd"},
        {"ČT 24"_cz, "_tv_ct24.snd"},
        {"ČT Sport"_cz, "_tv_ctsport.snd"},
        {"Prima ZOOM", "_tv_prima_zoom.snd"},
        {"Kino Svět"_cz, "_tv_kino_svet.snd"},
        {"National Geographic Chanel", "_tv_national_geographic_chanel.snd"},
        {"Spektrum", "_tv_spektrum.snd"},
        {"Spektrum Home", "_tv_spektrum_home.snd"},
    };
    for (const Phrase& phrase : kPhrases)
        if (phrase.name == name) speech.AddSnippet(phrase.snippet);
    // The shared slot of Déčko and ČT art is introduced with both names.
    if (name.find("Déčko"_cz) != std::string_view::npos) speech.AddSnippet("_tv_decko.snd");
    if (name.find("Art") != std::string_view::npos) speech.AddSnippet("_tv_art.snd");
}

// "Watch out, on television there will be space": each watched programme's hour, minutes and
// length.
void SayWatched(TWavy& speech, const std::vector<const TTPorad_Separ*>& watched) {
    if (watched.empty()) return;
    speech.AddPause(0.5);
    speech.AddSnippet("_pozor.snd");
    speech.AddSnippet("_v_televizi_bude_vesmir.snd");
    for (const TTPorad_Separ* porad : watched) {
        // A start that cannot be read is no time to name (not "0 hodin 00 minut"), and the length
        // counted from it means nothing either.
        if (!IsReadableStart(porad->Zacatek)) continue;
        const int seconds = StartSeconds(porad->Zacatek);
        const int hour = seconds / 3600;
        const int minute = seconds / 60 % 60;
        speech.AddPause(0.5);
        speech.SayNumberForm(hour, 2);
        speech.AddSnippet(hour == 1                ? "_hodina.snd"
                          : hour >= 2 && hour <= 4 ? "_hodiny.snd"
                                                   : "_hodin.snd");
        if (minute < 10) speech.SayNumberForm(0, 2);
        speech.SayNumberForm(minute, 2);
        speech.AddSnippet(minute == 1                  ? "_minuta.snd"
                          : minute >= 2 && minute <= 4 ? "_minuty.snd"
                                                       : "_minut.snd");
        speech.AddPause(0.2);
        speech.AddSnippet("_delka.snd");
        speech.SayNumberForm(porad->Delka, 2);
        speech.AddSnippet("_minut.snd");
    }
}

} // namespace

void TelevisionKind::Show() {
    const int channel = ArgumentNumber(Host().LaunchArgument());
    if (channel < 0 || channel >= static_cast<int>(TvChannels.size())) {
        // Only the keys 0-9 choose a channel; another number names none.
        RowCursor.Reset(0);
        std::string text("Televize: stanice č. "_cz);
        text += std::to_string(channel);
        text += " neexistuje, zadejte 0 až 9..."_cz;
        AnnounceError(text, 0);
        return;
    }
    ShowTelevision(channel);
}

std::vector<std::string> TelevisionKind::RestartArguments() const {
    return {std::to_string(Channel)};
}

void TelevisionKind::PlaceProgressBar(ProgressBar& bar, int canvasWidth) const {
    bar.Top = 30;
    bar.Left = canvasWidth - 200 - 30;
}

void TelevisionKind::ShowTelevision(int channel) {
    if (channel < 0 || channel >= static_cast<int>(TvChannels.size())) return;
    Channel = channel;
    // The list drawn before is gone: no row to open until the new one is there.
    RowCursor.Reset(0);
    Porady.clear();
    Rows.clear();
    const std::string name(TvChannels[static_cast<std::size_t>(channel)].Nazev);

    FitWindow(1000, CompactScreen ? 560 : 620);
    Canvas& c = canvas();
    const int w = c.Width();
    const int h = c.Height();
    FillCanvas(c, kKindBackground);
    DrawPanel(w / 2, h / 2, w - 40, h - 40);

    SetFont(c, 24, kDarkBlue);
    DrawText(c, 30, 25, 0, std::string("Televize ") + name, haLeft, vaTop);
    c.pen = {kDarkBlue, 1, true};
    c.MoveTo(30, 70);
    c.LineTo(w - 30, 70);
    DrawChannelLogo(c, name);

    int count = 0;
    bool loaded = false;
    {
        // The page-load bar over the logo while the schedule downloads.
        const PageLoadScope loading = PageLoad();
        Present();
        loaded = LoadChannelSchedule(channel, Porady, count);
    }
    if (!loaded) {
        Porady.clear();
        const TvSite site = TvChannels[static_cast<std::size_t>(channel)].Web;
        const bool notSet =
            SourceNotSet(SiteAddress(site), SiteAddress(site, DefaultServers().Web));
        AnnounceErrorInPlace("Televize: chyba při načítání programu..."_cz, 0,
                             notSet ? kServersPageTitle : "");
        return;
    }
    // A page whose markers are there but whose rows are not (out of order, a table never closed)
    // gives no programme with a title or a time: that is said, not an empty list.
    if (std::none_of(Porady.begin(), Porady.end(), [](const TTPorad_Separ& porad) {
            return !porad.Nazev.empty() || IsReadableStart(porad.Zacatek);
        })) {
        Porady.clear();
        AnnounceErrorInPlace("Televize: dnešní program stanice se nepodařilo přečíst..."_cz, 0);
        return;
    }

    const int rowPitch = CompactScreen ? 40 : 45;
    const long long now = SecondsOfDay(Now());
    const std::vector<long long> starts = BroadcastSeconds(Porady);
    const std::vector<long long> nextStarts = NextStarts(starts);
    std::vector<const TTPorad_Separ*> watched;
    for (std::size_t i = 0; i < Porady.size(); ++i) {
        const TTPorad_Separ& porad = Porady[i];
        const int k = static_cast<int>(Rows.size());
        const int y = 80 + rowPitch * k;
        // Ended programmes in front of the running one are left out; one whose start cannot be
        // read is never the running one.
        if (k == 0 && nextStarts[i] >= 0 && now > nextStarts[i]) continue;
        if (y > h - 120 || k >= kMaxRows) break;
        const bool running = k == 0 && starts[i] >= 0 && now > starts[i];
        TColor colour = porad.Zacatek == "20:00" ? kBlue : clBlack;
        if (running) colour = kGreen;
        if (IsWatchedTitle(porad.Nazev)) {
            colour = kRed;
            watched.push_back(&porad);
        }
        SetFont(c, CompactScreen ? 22 : 24, colour);
        // A start that is no time of day ("-1:00") is not shown as one.
        if (IsReadableStart(porad.Zacatek)) DrawText(c, 140, y, 0, porad.Zacatek, haRight, vaTop);
        // The title comes last: it stops short of the length and the bar, or of the panel's edge.
        int titleRight = w - 30;

        c.font.size = 12;
        std::string length = std::to_string(porad.Delka) + " min";
        int percent = 0;
        if (running) {
            const int elapsed = MinutesBetween(0, static_cast<int>(now - starts[i]));
            if (porad.Delka != 0)
                percent = static_cast<int>(std::nearbyint(elapsed * 100.0 / porad.Delka));
            length = "(" + std::to_string(percent) + "%)   " + length;
        }
        if (porad.Delka > 0) {
            DrawText(c, w - 40, y, 0, length, haRight, vaTop);
            titleRight = w - 40 - TextExtent(c, length).width();
        }
        if (running) {
            const QSize extent = TextExtent(c, length);
            DrawProgrammeProgress(c, w - extent.width() - 150, y, extent.height(), percent);
            titleRight = std::min(titleRight, w - extent.width() - 150);
        }
        SetFont(c, CompactScreen ? 22 : 24, colour);
        DrawTextInWidth(c, 170, y, porad.Nazev, titleRight - 10 - 170, haLeft, vaTop);
        Rows.push_back(i);
    }
    // The cursor covers the rows drawn; each row opens its own programme.
    RowCursor.Setup(&c, static_cast<int>(Rows.size()), 94, rowPitch, 35);

    std::vector<std::string> labels;
    for (const TTvStanice& stanice : TvChannels) labels.emplace_back(stanice.Nazev);
    Host().DrawNavigationBar(labels, channel, &kActions);
    Present();

    TWavy& speech = Speech();
    speech.BeginPhrase();
    speech.AddSnippet("_tv_stanice.snd");
    SayChannel(speech, name);
    SayWatched(speech, watched);
    speech.EndPhrase();
}
