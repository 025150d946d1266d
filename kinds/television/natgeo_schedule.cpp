// The National Geographic schedule page.

#include <string>

#include "common/czech_dates.h"
#include "common/servers.h"
#include "common/string_routines.h"
#include "kinds/television/page_text.h"
#include "kinds/television/schedule_readers.h"
#include "kinds/television/schedule_times.h"

namespace {

using namespace tv;

TTPorad_Separ ReadRow(std::string_view cut) {
    const std::string row = RemoveTabsAndBreaks(cut);
    TTPorad_Separ programme;
    if (!Contains(row, "<")) return programme;
    programme.Zacatek = StartField(InFrontOf(row, "<"));
    if (const std::string_view link = LinkField(FirstLink(row)); !link.empty())
        programme.Odkaz = SiteAddress(TvSite::NationalGeographic) + std::string(link) +
                          Servers().Web.NationalGeographicPripona;
    std::string_view title = row;
    if (SkipPast(title, R"(<li class="ScheduleDayTitle" >)")) {
        const std::size_t end = title.find("</li>");
        if (end != std::string_view::npos)
            programme.Nazev =
                Replace(StripTags(Clip(title.substr(0, end), kMaxTitleHtml)), ":", ": ");
    }
    return programme;
}

// The page counts the hours of both halves of the day from 1 to 12: a start earlier than the one
// before it is in the afternoon (or past midnight) and is moved on by twelve hours. The moved
// start takes part in the next comparison.
void CorrectTwelveHourStarts(std::vector<TTPorad_Separ>& programmes) {
    for (std::size_t i = 0; i + 1 < programmes.size(); ++i) {
        const TDateTime start = TimeTextToTime(programmes[i].Zacatek);
        const TDateTime next = TimeTextToTime(programmes[i + 1].Zacatek);
        if (SecondsOfDay(start) > SecondsOfDay(next))
            programmes[i + 1].Zacatek = TimeTextHM(AddSecondsToTimeOfDay(next, 43200));
    }
}

} // namespace

bool tv::ReadNatGeo(std::string_view name, std::string_view page,
                    std::vector<TTPorad_Separ>& programmes, int& count) {
    programmes.clear();
    count = 0;

    std::string_view section = page;
    if (!SkipTo(section, "DNES")) return false;
    const std::size_t end = section.find(R"(<li class="NatGeoNetwork">)");
    if (end == std::string_view::npos) return false;
    section = section.substr(0, end);

    for (std::string_view row :
         SplitAtStartMarker(section, R"(<li class="ScheduleDayHour">)", kMaxProgrammes))
        programmes.push_back(ReadRow(row));
    CorrectTwelveHourStarts(programmes);

    FinishSchedule(name, programmes, count);
    return true;
}

bool ReadNatGeoSchedule(std::string_view input, std::vector<TTPorad_Separ>& programmes,
                        int& count) {
    const auto [name, page] = StartReading(input, programmes, count);
    return tv::ReadNatGeo(name, page, programmes, count);
}
