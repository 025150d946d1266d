// The choice of a schedule reader, and the schedule of a channel from its web site.

#include <array>
#include <string>

#include "common/download.h"
#include "common/string_routines.h"
#include "kinds/television/schedule_readers.h"

namespace {

using Reader = bool (*)(std::string_view, std::string_view, std::vector<TTPorad_Separ>&, int&);

struct ReaderChoice {
    std::string_view marker;
    Reader reader;
};

// Tried in this order; the first marker the channel name or the page holds decides.
constexpr std::array<ReaderChoice, 6> kReaders = {{
    {"Česká televize"_cz, tv::ReadCt},
    {"Prima ZOOM", tv::ReadPrimaZoom},
    {"Kino Svět"_cz, tv::ReadKinoSvet},
    {"National Geographic", tv::ReadNatGeo},
    {"TelevizeSpektrum", tv::ReadSpektrum},
    {"SpektrumHome", tv::ReadSpektrum},
}};

} // namespace

void PrepareSchedulePage(std::string& page) {
    DeleteAllInPlace(page, "<BR>");
    DeleteAllInPlace(page, "<br>");
}

bool ReadPreparedSchedule(std::string_view channelName, std::string_view page,
                          std::vector<TTPorad_Separ>& programmes, int& count) {
    programmes.clear();
    count = 0;
    // The channel name alone holds the marker of most readers: an empty page must not read as a
    // day without programmes.
    if (page.empty()) return false;
    for (const ReaderChoice& choice : kReaders)
        if (channelName.find(choice.marker) != std::string_view::npos ||
            page.find(choice.marker) != std::string_view::npos)
            return choice.reader(channelName, page, programmes, count);
    return false;
}

bool ReadChannelSchedule(std::string_view input, std::vector<TTPorad_Separ>& programmes,
                         int& count) {
    const TReaderParts parts = SplitReaderInput(input);
    // The separator holds bytes no marker does: the name and the page are cleaned apart.
    std::string name(parts.name);
    std::string page(parts.page);
    PrepareSchedulePage(name);
    PrepareSchedulePage(page);
    return ReadPreparedSchedule(name, page, programmes, count);
}

bool LoadChannelSchedule(int channel, std::vector<TTPorad_Separ>& programmes, int& count) {
    programmes.clear();
    count = 0;
    const std::string url = ChannelScheduleUrl(channel);
    if (url.empty()) return false;
    std::string page = DownloadText(url);
    if (page.empty()) return false;
    PrepareSchedulePage(page);
    return ReadPreparedSchedule(TvChannels[static_cast<std::size_t>(channel)].Nazev, page,
                                programmes, count);
}
