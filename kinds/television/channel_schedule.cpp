// The choice of a schedule reader, and the schedule of a channel from its web site.

#include <array>
#include <string>

#include "common/download.h"
#include "common/string_routines.h"
#include "kinds/television/schedule_readers.h"

namespace {

using Reader = bool (*)(std::string_view, std::vector<TTPorad_Separ>&, int&);

struct ReaderChoice {
    std::string_view marker;
    Reader reader;
};

// Tried in this order; the first marker the input holds decides.
constexpr std::array<ReaderChoice, 6> kReaders = {{
    {"Česká televize"_cz, ReadCtSchedule},
    {"Prima ZOOM", ReadPrimaZoomSchedule},
    {"Kino Svět"_cz, ReadKinoSvetSchedule},
    {"National Geographic", ReadNatGeoSchedule},
    {"TelevizeSpektrum", ReadSpektrumSchedule},
    {"SpektrumHome", ReadSpektrumSchedule},
}};

} // namespace

bool ReadChannelSchedule(std::string_view input, std::vector<TTPorad_Separ>& programmes,
                         int& count) {
    programmes.clear();
    count = 0;
    const std::string text = DeleteAll(DeleteAll(input, "<BR>"), "<br>");
    // The channel name alone holds the marker of most readers: an empty page must not read as a
    // day without programmes.
    if (SplitReaderInput(text).page.empty()) return false;
    for (const ReaderChoice& choice : kReaders)
        if (text.find(choice.marker) != std::string::npos)
            return choice.reader(text, programmes, count);
    return false;
}

bool LoadChannelSchedule(int channel, std::vector<TTPorad_Separ>& programmes, int& count) {
    programmes.clear();
    count = 0;
    const std::string url = ChannelScheduleUrl(channel);
    if (url.empty()) return false;
    const std::string page = DownloadText(url);
    if (page.empty()) return false;
    return ReadChannelSchedule(
        ReaderInput(TvChannels[static_cast<std::size_t>(channel)].Nazev, page), programmes, count);
}
