// The leaflet's chapter list, the digit keys of the chapters, and the watch and skip lists.

#include "kinds/leaflet/leaflet.h"

#include "common/cp1250.h"
#include "common/download.h"
#include "common/text_helpers.h"
#include "settings/ini.h"

namespace {

// The most of one item of the chapter list that is read: its link and the chapter's name.
constexpr std::size_t kMaxChapterItem = 4096;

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
    // The list is read in place: only the names of the chapters are copied, and no more of them
    // than any leaflet has, so a page of a million entries costs no more than the page. Those
    // beyond are counted.
    Kapitoly.clear();
    std::int32_t listed = 0;
    const std::string_view start = "<span>Obsah letáku</span>"_cz;
    const std::size_t begin = page.find(start);
    const std::size_t end =
        begin == std::string_view::npos ? begin : page.find("</div>", begin + start.size());
    if (end != std::string_view::npos) {
        const std::string_view contents =
            page.substr(begin + start.size(), end - begin - start.size());
        std::size_t from = 0;
        for (;;) {
            const std::size_t open = contents.find("<li>", from);
            if (open == std::string_view::npos) break;
            const std::size_t close = contents.find("</li>", open + 4);
            if (close == std::string_view::npos || close == open + 4) break;
            const std::string_view item = contents.substr(open + 4, close - open - 4);
            if (item.find("#kapitola") != std::string_view::npos) {
                // A chapter's name is a few words; of a longer item only the start is read.
                if (Kapitoly.size() < kLeafletMaxListedChapters)
                    Kapitoly.push_back(HtmlToText(item.substr(0, kMaxChapterItem)));
                ++listed;
            }
            from = close + 5;
        }
    }

    Klavesy.fill(-1);
    std::size_t key = 0;
    for (std::size_t i = 0; i < Kapitoly.size() && key < Klavesy.size(); ++i)
        if (IsChapterShown(Kapitoly[i])) Klavesy[key++] = static_cast<std::int32_t>(i);
    return listed;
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
