#pragma once
// The television channels and their programme records.
//
// Texts are Windows-1250. The schedule of a channel comes from the channel's own web site; the
// site addresses are those of Servers().Web (Servery.ini).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp1250.h"
#include "common/servers.h"

// One programme of a schedule.
struct TTPorad_Separ {
    std::string Stanice;    // channel name as in TvChannels
    std::string Zacatek;    // start as the page gives it, hours and minutes with a colon
    std::string Nazev;      // title
    std::int32_t Delka = 0; // length in minutes; 0 for the last programme of the list
    std::string Odkaz;      // address of the programme's detail page, or empty

    bool operator==(const TTPorad_Separ&) const = default;
};

// At most this many programmes are read from a page.
inline constexpr int kMaxProgrammes = 1001;

// The web sites the schedules come from.
enum class TvSite : std::uint8_t {
    CeskaTelevize,
    PrimaZoom,
    KinoSvet,
    NationalGeographic,
    Spektrum,
    SpektrumHome,
};

struct TTvStanice {
    std::string_view Nazev; // channel name
    TvSite Web;             // site of its schedule page
    std::string_view Cesta; // path of the schedule page on the site
};

// The ten channels; the index is the channel number of the television kind.
inline constexpr std::array<TTvStanice, 10> TvChannels = {{
    {"ČT 1"_cz, TvSite::CeskaTelevize, "/tv-program/"},
    {"ČT 2"_cz, TvSite::CeskaTelevize, "/tv-program/"},
    {"ČT 24"_cz, TvSite::CeskaTelevize, "/tv-program/"},
    {"ČT Sport"_cz, TvSite::CeskaTelevize, "/tv-program/"},
    {"Déčko / Art"_cz, TvSite::CeskaTelevize, "/tv-program/"},
    {"Prima ZOOM", TvSite::PrimaZoom, "/program"},
    {"Kino Svět"_cz, TvSite::KinoSvet, "/program"},
    {"National Geographic Chanel", TvSite::NationalGeographic, "/cz/program/ngc"},
    {"Spektrum", TvSite::Spektrum, "/Program.aspx"},
    {"Spektrum Home", TvSite::SpektrumHome, "/Program.aspx"},
}};

// Stands between the channel name and the page text in a reader's input.
inline constexpr std::string_view ChannelPageSeparator = "\x05pihq9^cp$t#1@d\x04";

// The address of a site (scheme and host, no trailing slash), as the settings in use give it or
// as `web` does.
std::string SiteAddress(TvSite site);
std::string SiteAddress(TvSite site, const TServeryWeb& web);
// The address of a channel's schedule page; empty for a channel number outside 0-9.
std::string ChannelScheduleUrl(int channel);
// The channel of that exact name; nullptr when there is none.
const TTvStanice* FindChannel(std::string_view name);

// The input of a schedule reader: the channel name, ChannelPageSeparator, the page text.
std::string ReaderInput(std::string_view channelName, std::string_view page);

// The two parts of a reader's input: the channel name is everything in front of the first
// separator. Without a separator the name is empty and the page is the whole input.
struct TReaderParts {
    std::string_view name;
    std::string_view page;
};
TReaderParts SplitReaderInput(std::string_view input);
