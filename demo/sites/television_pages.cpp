/*
 * Builds the six sample television sites: their schedule pages and the detail page of each
 * programme. A fixed table of 78 programmes, grouped into pools, feeds ChannelDay, which lays out
 * one channel's day from its blocks. It draws the programmes with Mix seeded by the day number, so
 * the same day always gives the same schedule. Each site's page builder shows the programme's
 * table index plus a site-specific base (10000 to 60000) in its links, and ProgrammePage reads
 * that number back from a request target to find the title and synopsis.
 */
#include "demo/sites/television_pages.h"

#include <array>
#include <cstdlib>

#include "demo/sites/sample_calendar.h"

namespace demo {

namespace {

// One programme: its title, its usual length in minutes and its synopsis.
struct Entry {
    std::string_view title;
    int minutes;
    std::string_view synopsis;
};

// Fixed: programmes only at their own times (the news at seven, the bedtime story), never drawn.
enum Pool { News, General, Space, Nature, Sport, Kids, Art, Films, Home, Fixed, PoolCount };

// The sample programmes, by pool. An entry's number is its place in this table.
// clang-format off
constexpr std::array<std::pair<Pool, Entry>, 78> kEntries = {{
    {News, {"Zprávy", 30, "Přehled hlavních událostí z domova i ze světa, počasí a doprava."}},
    {News, {"Události, komentáře", 40, "Hosté ve studiu rozebírají témata, která hýbou dnešním dnem."}},
    {News, {"Ekonomika", 20, "Ceny energií, vývoj koruny a plány firem v regionech."}},
    {News, {"Počasí", 10, "Podrobná předpověď počasí na nejbližší dny, srážky a teploty v krajích."}},
    {News, {"Studio zpráv", 60, "Živé vstupy reportérů a aktuální zpravodajství z celé republiky."}},
    {News, {"Interview", 30, "Rozhovor s osobností z vědy, kultury nebo veřejného života."}},
    {News, {"Zprávy z regionů", 30, "Co se děje v krajích: doprava, školy, nemocnice a kultura."}},
    {News, {"Svět v souvislostech", 40, "Zahraniční zpravodajství s rozbory našich zpravodajů."}},
    {Fixed, {"Ranní studio", 120, "Zprávy, počasí, rozhovory a pozvánky do kulturního dění."}},
    {General, {"Sousedé z Lipové", 55, "Rodinný seriál o obyvatelích jednoho domu na brněnském předměstí. Paní Krejčí chystá oslavu a nikdo nesmí nic prozradit."}},
    {General, {"Četník z Pálavy", 60, "Kriminální seriál z jihomoravských vinic. Ve sklepě starého vinaře se najde neznámý muž."}},
    {General, {"Chalupa na Vysočině", 50, "Manželé Horákovi opravují starou chalupu a poznávají svérázné sousedy."}},
    {Fixed, {"Události", 60, "Hlavní zpravodajská relace dne s počasím a sportem."}},
    {General, {"Kriminálka Dolní Město", 60, "Detektivové z Dolního Města pátrají po zmizelém houslistovi."}},
    {General, {"Léto u rybníka", 95, "Česká komedie o jednom rodinném výletu, který se docela vymkl z rukou."}},
    {Fixed, {"Noční zprávy", 20, "Krátké shrnutí událostí dne."}},
    {General, {"Babiččina kuchyně", 30, "Tradiční recepty českých a moravských regionů: dnes švestkové knedlíky."}},
    {General, {"Hádej, kdo jsem", 45, "Zábavná soutěž o známých osobnostech a jejich zálibách."}},
    {Space, {"Vesmír zblízka", 50, "Jak vypadá povrch komet a co prozradily sondy, které k nim doletěly."}},
    {Space, {"Cesta k Marsu", 55, "Příprava první lidské výpravy na rudou planetu krok za krokem."}},
    {Space, {"Tajemství hvězd", 45, "Od zrození hvězdy v mlhovině až po její výbuch jako supernova."}},
    {Space, {"Planety sluneční soustavy", 50, "Putování od rozpáleného Merkuru až k ledovým obrům na okraji soustavy."}},
    {Space, {"Měsíc, náš soused", 45, "Proč má Měsíc krátery, odkud se vzal a kdy se na něj lidé vrátí."}},
    {Space, {"Vesmírné počasí", 30, "Sluneční bouře, polární záře a jejich vliv na družice i elektrické sítě."}},
    {Space, {"Hvězdárny nové generace", 50, "Obří dalekohledy, které nahlédnou až do nejstaršího vesmíru."}},
    {Nature, {"Divočina Šumavy", 50, "Rok v životě rysa ostrovida v hlubokých šumavských lesích."}},
    {Nature, {"Africká savana", 55, "Sloni, lvi a žirafy v nejsušším období roku."}},
    {Nature, {"Oceány", 50, "Korálové útesy, velryby a tajemství mořských hlubin."}},
    {Nature, {"Zázraky přírody", 45, "Nejkrásnější jeskyně a vodopády Evropy."}},
    {Nature, {"Stavby, které změnily svět", 50, "Mosty, přehrady a tunely, bez kterých si dnešní život neumíme představit."}},
    {Nature, {"Tajemství Egypta", 55, "Archeologové odkrývají hrobky v Údolí králů."}},
    {Nature, {"Ptačí ráj", 30, "Vodní ptáci na jihomoravských rybnících od jara do podzimu."}},
    {Nature, {"Ledové silnice", 45, "Řidiči kamionů na zamrzlých jezerech severní Kanady."}},
    {Nature, {"Záchranáři v horách", 45, "Horská služba zasahuje v Krkonoších za sněhové bouře."}},
    {Sport, {"Hokej: Brno – Olomouc", 150, "Přímý přenos utkání nejvyšší hokejové soutěže."}},
    {Fixed, {"Sportovní noviny", 20, "Výsledky a zajímavosti ze sportovního dne."}},
    {Sport, {"Lyžování: Světový pohár", 90, "Obří slalom žen, druhé kolo."}},
    {Sport, {"Atletika: halový mítink", 90, "Přímý přenos z haly v Ostravě."}},
    {Sport, {"Volejbal: extraliga", 100, "Utkání o první místo tabulky."}},
    {Sport, {"Cyklistika: Okolo Vysočiny", 120, "Záznam královské etapy s dojezdem do kopce."}},
    {Sport, {"Fotbal: Brno – Jihlava", 115, "Přímý přenos zápasu druhé ligy."}},
    {Sport, {"Sport v regionech", 30, "Reportáže z amatérských soutěží a mládežnických turnajů."}},
    {Kids, {"Ráno s Kubou a Bětkou", 60, "Zpívání, hry a pohádky na dobré ráno."}},
    {Kids, {"Lesní školka", 15, "Zvířátka z lesní školky se učí poznávat stromy."}},
    {Kids, {"Draci z Podskalí", 25, "Dva malí draci hledají kamaráda, který se nebojí ohně."}},
    {Kids, {"Zvídavé otázky", 20, "Proč je nebe modré a kam chodí slunce spát?"}},
    {Kids, {"Pohádka o chytrém ševci", 60, "Švec Matěj přechytračí lakomého krále i jeho rádce."}},
    {Kids, {"Kouzelný ateliér", 25, "Malujeme, stříháme a lepíme zimní krajinu."}},
    {Fixed, {"Večerní pohádka", 10, "Krátká pohádka na dobrou noc."}},
    {Art, {"Koncert: Janáček a Martinů", 90, "Brněnští filharmonici hrají díla moravských skladatelů."}},
    {Art, {"Baletní večer", 100, "Labutí jezero v podání souboru brněnské opery."}},
    {Art, {"Galerie v pohybu", 30, "Průvodce současným uměním v moravských galeriích."}},
    {Art, {"Jazz ve sklepě", 60, "Záznam klubového koncertu brněnského kvarteta."}},
    {Art, {"Filmový klub: Cesta do hor", 100, "Černobílý snímek o přátelství tří horolezců."}},
    {Art, {"Slovo o knihách", 30, "Nové knihy českých autorů a rozhovor se spisovatelkou."}},
    {Films, {"Léto u rybníka", 95, "Rodinná komedie o prázdninách, které se vymkly z rukou."}},
    {Films, {"Návrat do Lipové", 105, "Po dvaceti letech se Marie vrací do rodné vesnice a s ní i staré křivdy."}},
    {Films, {"Kosmonaut z Vysočiny", 110, "Příběh chlapce, který si postavil raketu ze starého kotle a snil o hvězdách."}},
    {Films, {"Noc na Pernštejně", 90, "Historická komedie s písničkami."}},
    {Films, {"Stopy ve sněhu", 100, "Kriminální drama z Jeseníků: v chatě pod Pradědem zmizí host."}},
    {Films, {"Poslední vlak do Brna", 95, "Romantické drama z válečných let."}},
    {Films, {"Dva tátové", 90, "Komedie o dvou otcích, kteří si v porodnici vymění tašky."}},
    {Films, {"Hvězdná loď Vega", 115, "Dobrodružné sci-fi o posádce, která hledá nový domov mezi hvězdami."}},
    {Home, {"Dům snů", 45, "Manželé z Kuřimi přestavují starý rodinný dům."}},
    {Home, {"Zahrada v průběhu roku", 30, "Co zasadit, kdy stříhat a jak připravit trávník na zimu."}},
    {Home, {"Vaříme doma", 30, "Rychlé večeře z toho, co najdeme ve spíži."}},
    {Home, {"Bydlení na míru", 45, "Malý byt, velké nápady: úložné prostory pod schody."}},
    {Home, {"Chalupa snů", 45, "Renovace roubenky v Beskydech, díl o střeše."}},
    {Home, {"Kutilova dílna", 30, "Jak opravit kapající kohoutek a vyrobit poličku z palet."}},
    {Home, {"Moderní koupelna", 30, "Obklady, sprchové kouty a úspora vody."}},
    {Nature, {"Řeky Moravy", 45, "Od pramene Svratky až po soutok Moravy s Dyjí."}},
    {Nature, {"Vlci se vracejí", 50, "Vlčí smečka v Beskydech a lidé, kteří ji sledují."}},
    {Space, {"Život mezi hvězdami", 50, "Jak se žije na oběžné stanici a co jedí kosmonauti."}},
    {General, {"Zahrádkáři", 30, "Rady a tipy pro zahradu i balkon."}},
    {Fixed, {"Zprávy ve 12", 30, "Polední přehled zpráv."}},
    {Kids, {"Písničky pro nejmenší", 15, "Zpíváme a tančíme se zvířátky."}},
    {Art, {"Divadlo: Lakomec", 120, "Klasická komedie v podání studentů brněnské konzervatoře."}},
    {Home, {"Dílna pro děti", 30, "Ptačí budka z jednoho prkna."}},
}};
// clang-format on

std::vector<int> PoolEntries(Pool pool) {
    // Table indexes of the pool's programmes, in table order.
    std::vector<int> entries;
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        if (kEntries[i].first == pool) entries.push_back(static_cast<int>(i));
    return entries;
}

const std::vector<int>& Entries(Pool pool) {
    // Filled once, on the first call, and shared by every later call; the pools never change after
    // that.
    static const std::array<std::vector<int>, PoolCount> pools = [] {
        std::array<std::vector<int>, PoolCount> all;
        for (int p = 0; p < PoolCount; ++p) all[static_cast<std::size_t>(p)] = PoolEntries(Pool(p));
        return all;
    }();
    return pools[static_cast<std::size_t>(pool)];
}

// The first entry with exactly this title, or -1. "Léto u rybníka" is listed twice, so its General
// entry, the earlier one, is the one found.
int FindEntry(std::string_view title) {
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        if (kEntries[i].second.title == title) return static_cast<int>(i);
    return -1;
}

// A programme block of a channel: from `from` to `to` (minutes of the day), drawn from the
// pools; every `spaceEvery`-th programme (when above 0) is one about space.
struct Block {
    // Minutes of the day; 30 * 60 as the end runs the block on to 06:00 of the next morning.
    int from, to;
    std::vector<Pool> pools;
    // With 3, the draws numbered 1, 4, 7 and so on (counted from 0) come from the Space pool,
    // because drawn % 3 == 1.
    int spaceEvery = 0;
    // Fixed programmes: a start and the title that begins there.
    std::vector<std::pair<int, std::string_view>> fixed = {};
};

// Blocks follow one another in time. A pool listed twice, as General in ČT 1, is picked twice as
// often as one listed once. Any channel number above 8 falls into the default case.
std::vector<Block> Blocks(int channel) {
    switch (channel) {
    case 0: // ČT 1
        return {{0,
                 30 * 60,
                 {General, General, News},
                 0,
                 {{6 * 60, "Ranní studio"},
                  {12 * 60, "Zprávy ve 12"},
                  {19 * 60, "Události"},
                  {22 * 60 + 30, "Noční zprávy"}}}};
    case 1: // ČT 2: science and nature, space every third programme
        return {{0, 30 * 60, {Nature}, 3}};
    case 2: // ČT 24
        return {{0, 30 * 60, {News}, 0, {{12 * 60, "Zprávy ve 12"}}}};
    case 3: // ČT Sport
        return {{0, 30 * 60, {Sport}, 0, {{18 * 60, "Sportovní noviny"}}}};
    case 4: // Déčko by day, ČT art in the evening and the night
        return {{0, 6 * 60, {Art}},
                {6 * 60, 20 * 60, {Kids}, 0, {{19 * 60 + 45, "Večerní pohádka"}}},
                {20 * 60, 30 * 60, {Art}}};
    case 5: // Prima ZOOM
        return {{0, 30 * 60, {Nature, Nature, Space}, 0}};
    case 6: // Kino Svět
        return {{0, 30 * 60, {Films}, 0}};
    case 7: // National Geographic, from the morning
        return {{6 * 60, 30 * 60, {Nature, Space}, 0}};
    case 8: // Spektrum
        return {{0, 30 * 60, {Nature}, 4}};
    default: // Spektrum Home
        return {{0, 30 * 60, {Home}, 0}};
    }
}

// Rounds a length to five minutes, at least ten.
int Rounded(int minutes) {
    // Adds 2 and cuts down to a multiple of five: 52 gives 50, 53 gives 55, and 7 gives 5, which
    // is raised to 10.
    return std::max(10, (minutes + 2) / 5 * 5);
}

} // namespace

// Lays out one channel's day block by block. Within a block, time t moves from the start; a due
// fixed programme is put at its own start, and otherwise a pool and then an entry are drawn, and
// the length is varied and cut to fit. The result lists the programmes by start minute, which may
// run past 1440 into the next morning.
std::vector<SampleProgramme> ChannelDay(int channel, TDateTime day) {
    std::vector<SampleProgramme> programmes;
    const long dayNumber = DayNumber(day);
    // Draw counter shared by all blocks of the day; each draw uses it in three seeds, so the
    // choices differ from draw to draw yet repeat for the same day.
    std::uint64_t k = 0;
    // A programme comes again only after eight others, or, when its pool is smaller, the one
    // shown longest ago comes.
    constexpr int kGap = 8;
    // Starting at -9 puts every entry more than eight shows back, so any entry can be drawn at
    // first.
    std::vector<int> lastShown(kEntries.size(), -kGap - 1);
    int shownCount = 0;
    // Records when an entry is shown, counting fixed programmes too.
    const auto shown = [&](int entry) {
        lastShown[static_cast<std::size_t>(entry)] = shownCount++;
    };
    // Walks the pool round from the drawn place and takes the first entry not shown within the
    // last eight. When none qualifies, it takes the entry shown longest ago, and on a tie the one
    // reached first from the drawn place.
    const auto draw = [&](const std::vector<int>& entries, std::size_t at) {
        int best = entries[at];
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const int candidate = entries[(at + i) % entries.size()];
            const int last = lastShown[static_cast<std::size_t>(candidate)];
            if (shownCount - last > kGap) return candidate;
            if (last < lastShown[static_cast<std::size_t>(best)]) best = candidate;
        }
        return best;
    };
    for (const Block& block : Blocks(channel)) {
        int t = block.from;
        std::size_t nextFixed = 0;
        int drawn = 0;
        while (t < block.to) {
            // A fixed programme at its time; the one before it ends there.
            if (nextFixed < block.fixed.size() && t >= block.fixed[nextFixed].first) {
                const int entry = FindEntry(block.fixed[nextFixed].second);
                // The fixed programme is put at its own start, not at t, and its full length is
                // used, never cut.
                programmes.push_back({block.fixed[nextFixed].first, entry});
                t = block.fixed[nextFixed].first +
                    kEntries[static_cast<std::size_t>(entry)].second.minutes;
                shown(entry);
                ++nextFixed;
                continue;
            }
            const bool space = block.spaceEvery > 0 && drawn % block.spaceEvery == 1;
            // The pool is drawn with the plain seed, and the entry with a seed that differs by
            // channel * 100 + 7, so the two draws do not move together.
            const Pool pool =
                space ? Space : block.pools[Mix(dayNumber, channel, k) % block.pools.size()];
            const std::vector<int>& entries = Entries(pool);
            const int entry = draw(entries, Mix(dayNumber, channel * 100 + 7, k) % entries.size());
            // k is raised before the length is drawn, so the length uses the seed of the next
            // draw's pool.
            ++k;
            ++drawn;
            // Adds -5, 0 or +5 minutes before rounding: a 50-minute entry with a remainder of 2
            // becomes 55.
            int length = Rounded(kEntries[static_cast<std::size_t>(entry)].second.minutes +
                                 static_cast<int>(Mix(dayNumber, channel, k) % 3) * 5 - 5);
            // Cut short by the next fixed programme or the block's end.
            const int limit =
                nextFixed < block.fixed.size() ? block.fixed[nextFixed].first : block.to;
            if (t + length > limit) length = limit - t;
            // A tail shorter than ten minutes at the block's end is dropped, and the block ends
            // early.
            if (length < 10 && limit == block.to) break;
            // Before a fixed programme, a gap under five minutes is left empty, and t jumps to the
            // fixed start.
            if (length < 5) {
                t = limit;
                continue;
            }
            programmes.push_back({t, entry});
            shown(entry);
            t += length;
        }
    }
    return programmes;
}

// An index out of range gives an empty title instead of reading past the table.
std::string_view ProgrammeTitle(int entry) {
    if (entry < 0 || entry >= static_cast<int>(kEntries.size())) return {};
    return kEntries[static_cast<std::size_t>(entry)].second.title;
}

std::string_view ProgrammeSynopsis(int entry) {
    if (entry < 0 || entry >= static_cast<int>(kEntries.size())) return {};
    return kEntries[static_cast<std::size_t>(entry)].second.synopsis;
}

namespace {

// The title goes in as given; ProgrammePage passes titles that are already escaped.
std::string PageHead(std::string_view title) {
    return "<!DOCTYPE html>\n<html lang=\"cs\">\n<head><meta charset=\"utf-8\"><title>" +
           std::string(title) + "</title></head>\n<body>\n";
}

constexpr std::string_view kPageEnd = "</body>\n</html>\n";

// "sobota 12. 12. 2026", as the Czech Television heads a day.
std::string CtDayHeading(TDateTime day) {
    const DateParts d = DecodeDate(day);
    return std::string(WeekdayName(day)) + " " + std::to_string(d.day) + ". " +
           std::to_string(d.month) + ". " + std::to_string(d.year);
}

// The Czech Television page: a day picker for yesterday, today and tomorrow, then one list per
// channel, with links "/porady/" plus 10000 and the entry.
std::string CtPage(TDateTime today) {
    std::string html = PageHead("TV program | Česká televize");
    html += "<div class=\"dayPicker\">\n  <a href=\"/tv-program/vcera/\">" +
            CtDayHeading(today - 1) + "</a>\n  <strong>" + CtDayHeading(today) +
            "</strong>\n  <a href=\"/tv-program/zitra/\">" + CtDayHeading(today + 1) +
            "</a>\n</div>\n<div class=\"programme\">\n";
    // Lists the channel's programmes that start in [from, to); the day is laid out anew for each
    // call, and it comes out the same each time.
    const auto section = [&](std::string_view code, std::string_view alt, int channel, int from,
                             int to) {
        html += "<a name=\"" + std::string(code) + "\"></a><h3><img src=\"/static/logo/" +
                std::string(code) + ".svg\" alt=\"" + std::string(alt) + "\"></h3>\n<ul>\n";
        for (const SampleProgramme& p : ChannelDay(channel, today)) {
            if (p.minute < from || p.minute >= to) continue;
            html += "  <li><span class=\"programmeTime\">" + ClockText(p.minute) +
                    "</span> <a href=\"/porady/" + std::to_string(10000 + p.entry) + "/\"><h4>" +
                    Html(ProgrammeTitle(p.entry)) + "</h4></a></li>\n";
        }
        html += "</ul>\n";
    };
    // 9999 is above every start minute, whose largest possible value is 1799, so the whole day is
    // shown.
    section("ct1", "ČT1", 0, 0, 9999);
    section("ct2", "ČT2", 1, 0, 9999);
    section("ct24", "ČT24", 2, 0, 9999);
    section("ctsport", "ČT sport", 3, 0, 9999);
    // The shared slot: ČT art's night, Déčko's day, ČT art's evening.
    section("ctart", "ČT art", 4, 0, 6 * 60);
    // Channel 4 shares one layout: the same day cut into three time ranges, so ČT art appears
    // twice, before and after Déčko.
    section("decko", "Déčko", 4, 6 * 60, 20 * 60);
    section("ctart", "ČT art", 4, 20 * 60, 9999);
    html += "</div>\n<div class=\"dayPicker\"><strong>" + CtDayHeading(today) +
            "</strong></div>\n<footer>Česká televize, Kavčí hory, Praha</footer>\n";
    return html + std::string(kPageEnd);
}

// The Prima page: the ZOOM list with absolute links, "/porady/" plus 20000 and the entry, between
// two fixed lines for other Prima channels.
std::string PrimaPage(TDateTime today, std::string_view base) {
    std::string html = PageHead("TV program | Prima ZOOM");
    html += "<h3><span>Prima</span></h3>\n<div class=\"bd-start-time\">20:15</div>"
            "<div class=\"bd-end-time\">22:00</div>\n<div class=\"views-field-title\">"
            "<a href=\"" +
            std::string(base) + "/porady/zpravy\">Večerní zprávy</a></div>\n";
    html += "<h3><span>Prima ZOOM</span></h3>\n<div class=\"channel-intro\">Dokumenty, které "
            "stojí za to</div>\n";
    const std::vector<SampleProgramme> day = ChannelDay(5, today);
    for (std::size_t i = 0; i < day.size(); ++i) {
        // Each programme ends when the next starts; the last one is given an hour.
        const int end = i + 1 < day.size() ? day[i + 1].minute : day[i].minute + 60;
        html += "<div class=\"views-row\">\n  <div class=\"bd-start-time\">" +
                ClockText(day[i].minute) + "</div>\n  <div class=\"bd-end-time\">" +
                ClockText(end) + "</div>\n  <div class=\"views-field-title\"><a href=\"" +
                std::string(base) + "/porady/" + std::to_string(20000 + day[i].entry) + "\">" +
                Html(ProgrammeTitle(day[i].entry)) + "</a></div>\n</div>\n";
    }
    html += "<h3><span>Prima Love</span></h3>\n<div class=\"bd-start-time\">21:30</div>"
            "<div class=\"bd-end-time\">23:00</div>\n";
    return html + std::string(kPageEnd);
}

// The cinema page: today's list with links "/film/" plus 30000 and the entry, then tomorrow's
// programmes before noon in the calendar, without links.
std::string KinoPage(TDateTime today) {
    std::string html = PageHead("Program | Kino Svět");
    for (const SampleProgramme& p : ChannelDay(6, today))
        html += "<div class=\"program\"><span class=\"time\">" + ClockText(p.minute) +
                "</span>\n  <a href=\"/film/" + std::to_string(30000 + p.entry) + "\"><h2>" +
                Html(ProgrammeTitle(p.entry)) + "</h2></a></div>\n";
    html += "<div id=\"calendar\">\n";
    for (const SampleProgramme& p : ChannelDay(6, today + 1))
        if (p.minute < 12 * 60)
            html += "<div class=\"program\"><span class=\"time\">" + ClockText(p.minute) +
                    "</span><h2>" + Html(ProgrammeTitle(p.entry)) + "</h2></div>\n";
    html += "</div>\n";
    return html + std::string(kPageEnd);
}

// Twelve-hour times without the half of the day, as the site writes them: 13:05 is "1:05",
// 00:30 is "12:30".
std::string TwelveHourText(int minute) {
    // Start minutes past midnight, as ChannelDay gives them, are wrapped first: 1500 becomes 60
    // and prints "1:00".
    minute = ((minute % 1440) + 1440) % 1440;
    // 13:05 is minute 785, hour 13 % 12 = 1, "1:05"; hour 0 becomes 12.
    int hour = minute / 60 % 12;
    if (hour == 0) hour = 12;
    const int m = minute % 60;
    return std::to_string(hour) + ":" + (m < 10 ? "0" : "") + std::to_string(m);
}

// The National Geographic page: channel 7, which starts at 06:00, with twelve-hour times and links
// "/cz/porady/" plus 40000 and the entry.
std::string NatGeoPage(TDateTime today) {
    std::string html = PageHead("TV program | National Geographic");
    html += "<ul class=\"days\"><li>VČERA</li><li class=\"active\">DNES</li><li>ZÍTRA</li></ul>\n"
            "<ul class=\"schedule\">\n";
    for (const SampleProgramme& p : ChannelDay(7, today))
        html += "<li class=\"ScheduleDayHour\">" + TwelveHourText(p.minute) +
                "<ul><li class=\"ScheduleDayTitle\" ><a href=\"/cz/porady/" +
                std::to_string(40000 + p.entry) + "\">" + Html(ProgrammeTitle(p.entry)) +
                "</a></li></ul></li>\n";
    html += "</ul>\n<ul class=\"networks\"><li class=\"NatGeoNetwork\">Nat Geo Wild</li></ul>\n";
    return html + std::string(kPageEnd);
}

// "Sobota 12 prosince".
std::string SpektrumDayHeading(TDateTime day) {
    // Every weekday name begins with p, ú, s, č or n.
    std::string name(WeekdayName(day));
    // The weekday with a capital letter: its first letter is one of these.
    static constexpr std::pair<std::string_view, std::string_view> kCapitals[] = {
        {"p", "P"}, {"ú", "Ú"}, {"s", "S"}, {"č", "Č"}, {"n", "N"}};
    for (const auto& [small, capital] : kCapitals)
        if (name.starts_with(small)) {
            // The letters are replaced as strings, because "ú" and "č" take two bytes in UTF-8.
            name.replace(0, small.size(), capital);
            break;
        }
    const DateParts d = DecodeDate(day);
    // Day and month without dots, the month in the genitive: "Sobota 12 prosince".
    return name + " " + std::to_string(d.day) + " " + std::string(MonthGenitive(d.month));
}

// Both Spektrum sites: one table for today and one for tomorrow, with links
// "TitleDetail.aspx?ScheduleId=" plus the site's base and the entry.
std::string SpektrumPage(TDateTime today, int channel, std::string_view siteName) {
    std::string html = PageHead("Program | " + std::string(siteName));
    // Channel 8 is Spektrum; any other channel uses Spektrum Home's 60000.
    const int idBase = channel == 8 ? 50000 : 60000;
    const auto table = [&](TDateTime day) {
        html += "<h2>" + SpektrumDayHeading(day) +
                "</h2>\n<table class=\"program\">\n"
                "<tr><th>Čas</th><th>Pořad</th></tr>\n";
        for (const SampleProgramme& p : ChannelDay(channel, day))
            html += "<tr>\n\t<td class=\"cas\">" + ClockText(p.minute) +
                    "</td>\n\t<td class=\"nazev\"><a href=\"TitleDetail.aspx?ScheduleId=" +
                    std::to_string(idBase + p.entry) + "\">" + Html(ProgrammeTitle(p.entry)) +
                    "</a></td>\n</tr>\n";
        html += "</table>\n";
    };
    table(today);
    table(today + 1);
    return html + std::string(kPageEnd);
}

// The number behind `prefix` in the target, less `base`; -1 when there is none.
int EntryIn(std::string_view target, std::string_view prefix, int base) {
    // The first place the prefix occurs is used, wherever it is in the target.
    const std::size_t at = target.find(prefix);
    if (at == std::string_view::npos) return -1;
    const std::string_view rest = target.substr(at + prefix.size());
    // atoi reads leading digits of at most eight characters and stops at the first other one:
    // "/porady/10012/" gives 10012, and 10012 - 10000 = 12.
    const int number = std::atoi(std::string(rest.substr(0, 8)).c_str());
    const int entry = number - base;
    // A target without digits gives 0, and 0 less the base is negative, so it is refused like any
    // number outside the table.
    return entry >= 0 && entry < static_cast<int>(kEntries.size()) ? entry : -1;
}

} // namespace

std::string SchedulePage(TvSiteKind site, TDateTime now, std::string_view base) {
    // Only the whole day is kept; the schedules show the full day whatever the hour of the
    // request.
    const TDateTime today = DayNumber(now);
    switch (site) {
    case TvSiteKind::CeskaTelevize:
        return CtPage(today);
    case TvSiteKind::PrimaZoom:
        return PrimaPage(today, base);
    case TvSiteKind::KinoSvet:
        return KinoPage(today);
    case TvSiteKind::NationalGeographic:
        return NatGeoPage(today);
    case TvSiteKind::Spektrum:
        return SpektrumPage(today, 8, "TelevizeSpektrum");
    case TvSiteKind::SpektrumHome:
        return SpektrumPage(today, 9, "SpektrumHome");
    }
    // Reached only for a value outside the six kinds; the empty page is returned.
    return {};
}

// Reads the entry number with the prefix and base that the site's schedule links use, then builds
// that site's detail page around the escaped title and synopsis.
std::string ProgrammePage(TvSiteKind site, std::string_view target) {
    int entry = -1;
    switch (site) {
    case TvSiteKind::CeskaTelevize:
        entry = EntryIn(target, "/porady/", 10000);
        break;
    case TvSiteKind::PrimaZoom:
        entry = EntryIn(target, "/porady/", 20000);
        break;
    case TvSiteKind::KinoSvet:
        entry = EntryIn(target, "/film/", 30000);
        break;
    case TvSiteKind::NationalGeographic:
        entry = EntryIn(target, "/cz/porady/", 40000);
        break;
    case TvSiteKind::Spektrum:
        entry = EntryIn(target, "ScheduleId=", 50000);
        break;
    case TvSiteKind::SpektrumHome:
        entry = EntryIn(target, "ScheduleId=", 60000);
        break;
    }
    // No entry gives an empty text, which the server turns into a 404.
    if (entry < 0) return {};
    const std::string title = Html(ProgrammeTitle(entry));
    const std::string synopsis = Html(ProgrammeSynopsis(entry));
    switch (site) {
    case TvSiteKind::CeskaTelevize:
        return PageHead(title + " | Česká televize") + "<div class=\"textcontent\">\n\t<p>" +
               synopsis + "</p>\n</div>\n<div class=\"related\">Další díly</div>\n" +
               std::string(kPageEnd);
    case TvSiteKind::PrimaZoom:
        return PageHead(title + " | Prima ZOOM") + "<h1>" + title +
               "</h1>\n<p class=\"short-synopsis\"><strong>" + synopsis +
               "</strong></p>\n<p>Celý popis pořadu.</p>\n" + std::string(kPageEnd);
    case TvSiteKind::KinoSvet:
        return PageHead("Film | Kino Svět") + "<h1>" + title + "</h1>\n<p>" + synopsis +
               "</p>\n<h3>Hrají</h3>\n<p>Herci brněnských divadel</p>\n" + std::string(kPageEnd);
    case TvSiteKind::NationalGeographic:
        return PageHead("Pořad | National Geographic") +
               "<div class=\"info\"><h4>POPIS</h4>\n <p>" + synopsis + "</p>\n</div>\n" +
               std::string(kPageEnd);
    case TvSiteKind::Spektrum:
    case TvSiteKind::SpektrumHome:
        return PageHead("Pořad | Spektrum") + "<div class=\"synopsis\">\n\t" + synopsis +
               "\n</div>\n" + std::string(kPageEnd);
    }
    return {};
}

} // namespace demo
