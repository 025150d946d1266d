// The Prima ZOOM schedule page.

#include <string>

#include "common/string_routines.h"
#include "kinds/television/page_text.h"
#include "kinds/television/schedule_readers.h"
#include "kinds/television/schedule_times.h"

namespace {

using namespace tv;

// One row behind `<div class="bd-start-time">`: the start, the end (not kept), then the title
// and its link. A row that lacks one of these parts gives an empty programme.
TTPorad_Separ ReadRow(std::string_view cut) {
    // Spaces collapsed, "> <" closed up, tabs and line breaks removed: one copy of the row,
    // reworked in place.
    std::string row = CollapseSpaces(cut);
    ReplaceShrinkingInPlace(row, "> <", "><");
    row.resize(RemoveTabsAndBreaksInPlace(row.data(), row.size()));
    std::string_view rest = row;

    const std::size_t startEnd = rest.find('<');
    if (startEnd == std::string_view::npos) return {};
    const std::string_view start = rest.substr(0, startEnd);
    rest.remove_prefix(startEnd);

    if (!SkipPast(rest, R"(<div class="bd-end-time">)") || !SkipTo(rest, "<")) return {};
    if (!SkipPast(rest, R"(<div class="views-field-title">)")) return {};

    std::string link(LinkField(FirstLink(rest)));
    if (!link.empty()) link += "/o-poradu";
    const std::size_t titleEnd = rest.find("</div>");
    if (titleEnd == std::string_view::npos) return {};

    TTPorad_Separ programme;
    programme.Zacatek = StartField(start);
    programme.Nazev = StripTags(Clip(rest.substr(0, titleEnd), kMaxTitleHtml));
    programme.Odkaz = std::move(link);
    return programme;
}

} // namespace

bool tv::ReadPrimaZoom(std::string_view name, std::string_view page,
                       std::vector<TTPorad_Separ>& programmes, int& count) {
    programmes.clear();
    count = 0;
    std::string_view section = page;
    if (!SkipTo(section, "<h3><span>Prima ZOOM</span></h3>")) return false;
    const std::size_t end = section.find("<h3><span>Prima Love</span></h3>");
    if (end == std::string_view::npos) return false;
    section = section.substr(0, end);

    for (std::string_view row :
         SplitAtStartMarker(section, R"(<div class="bd-start-time">)", kMaxProgrammes))
        programmes.push_back(ReadRow(row));

    FinishSchedule(name, programmes, count);
    return true;
}

bool ReadPrimaZoomSchedule(std::string_view input, std::vector<TTPorad_Separ>& programmes,
                           int& count) {
    const auto [name, page] = StartReading(input, programmes, count);
    return tv::ReadPrimaZoom(name, page, programmes, count);
}
