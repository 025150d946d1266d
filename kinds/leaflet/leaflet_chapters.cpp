// The leaflet's chapter list, the digit keys of the chapters, and the watch and skip lists.

#include "kinds/leaflet/leaflet.h"

#include "common/cp1250.h"
#include "common/download.h"
#include "common/text_helpers.h"
#include "settings/ini.h"

namespace {

// True when an item of the list, upper-cased, occurs in the upper-cased name. An empty item
// matches nothing.
bool ContainsAnyItem(std::string_view name, const TPoleString& items) {
    const std::string upperName = UpperCz(name);
    for (const std::string& item : items)
        if (!item.empty() && upperName.find(UpperCz(item)) != std::string::npos) return true;
    return false;
}

} // namespace

std::int32_t TAlbert_Obj::LoadChapters() {
    for (std::size_t k = 0; k < Klavesy.size(); ++k) Klavesy[k] = static_cast<std::int32_t>(k);
    const std::string page = DownloadText(ChapterUrl(0));
    if (page.empty()) return -1;
    return ReadChapterList(page);
}

std::int32_t TAlbert_Obj::ReadChapterList(std::string_view page) {
    const std::string contents = TextBetween(page, "<span>Obsah letáku</span>"_cz, "</div>", false);
    Kapitoly.clear();
    for (const std::string& item : AllTextsBetween(contents, "<li>", "</li>", false))
        if (item.find("#kapitola") != std::string::npos) Kapitoly.push_back(HtmlToText(item));

    Klavesy.fill(-1);
    std::size_t key = 0;
    for (std::size_t i = 0; i < Kapitoly.size() && key < Klavesy.size(); ++i)
        if (IsChapterShown(Kapitoly[i])) Klavesy[key++] = static_cast<std::int32_t>(i);
    return static_cast<std::int32_t>(Kapitoly.size());
}

std::string TAlbert_Obj::ChapterName(std::int32_t chapter) const {
    if (chapter < 0 || static_cast<std::size_t>(chapter) >= Kapitoly.size()) return {};
    return Kapitoly[static_cast<std::size_t>(chapter)];
}

bool TAlbert_Obj::IsWatched(std::string_view name) const {
    return ContainsAnyItem(name, Ini.Albert.Hlidat);
}

bool TAlbert_Obj::IsChapterShown(std::string_view name) const {
    return !ContainsAnyItem(name, Ini.Albert.VynechaneKapitoly);
}
