// The goods of one leaflet chapter, read from its page.

#include "kinds/leaflet/leaflet.h"

#include "common/cp1250.h"
#include "common/download.h"
#include "common/text_helpers.h"

#include <cstring>

namespace {

constexpr std::string_view::size_type npos = std::string_view::npos;

// Removes every occurrence of the part from the text in one pass, in place.
void EraseAllInPlace(std::string& text, std::string_view part) {
    std::size_t found = text.find(part);
    if (found == std::string::npos) return;
    std::size_t write = found;
    std::size_t read = found;
    while (found != std::string::npos) {
        std::memmove(text.data() + write, text.data() + read, found - read);
        write += found - read;
        read = found + part.size();
        found = text.find(part, read);
    }
    std::memmove(text.data() + write, text.data() + read, text.size() - read);
    text.resize(write + text.size() - read);
}

// The validity from the heading's text: "od" dropped and "do" made a dash.
std::string Validity(std::string_view heading) {
    const std::string plain = HtmlToText(heading);
    return ReplaceCounted(ReplaceCounted(plain, "od", "").text, "do", "\x96").text;
}

constexpr std::string_view kBlockMarker = " product-preview ";

// The product blocks behind the first block marker: the non-empty texts between the markers, no
// more of them than any chapter of a leaflet holds.
std::vector<std::string_view> GoodsBlocks(std::string_view text, std::size_t first) {
    std::vector<std::string_view> blocks;
    std::size_t from = first + kBlockMarker.size();
    while (blocks.size() < kLeafletMaxGoods) {
        const std::size_t next = text.find(kBlockMarker, from);
        const std::string_view block = text.substr(from, next == npos ? npos : next - from);
        if (!block.empty()) blocks.push_back(block);
        if (next == npos) return blocks;
        from = next + kBlockMarker.size();
    }
    return blocks;
}

} // namespace

std::int32_t TAlbert_Obj::ReadChapterPage(std::string page, std::int32_t chapter,
                                          std::string& chapterName, std::int32_t& count) {
    chapterName.clear();
    count = 0;
    Zbozi.clear();
    Platnost.clear();
    for (const std::string_view part : {"\n", "\r", "<BR>", "<br>", "\t"})
        EraseAllInPlace(page, part);

    std::string_view text = page;
    const std::size_t heading = text.find("<h2>");
    if (heading == npos) return -2;
    text.remove_prefix(heading + 4);
    const std::size_t headingEnd = text.find("</h2>");
    if (headingEnd == npos) return -3;
    Platnost = Validity(text.substr(0, headingEnd));
    text.remove_prefix(headingEnd + 5);

    chapterName = ChapterName(chapter);

    const std::size_t first = text.find(kBlockMarker);
    if (first == npos) return -5;
    // Markers with nothing between them hold no goods either: without this the chapter would
    // be shown as read and empty, with no word of what went wrong.
    const std::vector<std::string_view> blocks = GoodsBlocks(text, first);
    if (blocks.empty()) return -5;
    std::int32_t result = 0;
    TZbozi watched;
    TZbozi others;
    std::size_t failed = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        TTZbozi product;
        const std::int32_t step = ParseGoodsBlock(blocks[i], product);
        if (step != 0) {
            if (result == 0) result = static_cast<std::int32_t>(i) * 100 + step;
            ++failed;
        } else if (IsWatched(product.Nazev)) {
            watched.push_back(std::move(product));
        } else {
            others.push_back(std::move(product));
        }
    }
    // Rows are drawn by index, so a block that could not be read keeps its place as an empty
    // product at the end.
    Zbozi = std::move(watched);
    Zbozi.insert(Zbozi.end(), std::make_move_iterator(others.begin()),
                 std::make_move_iterator(others.end()));
    Zbozi.resize(Zbozi.size() + failed);
    count = static_cast<std::int32_t>(blocks.size());
    return result;
}

std::int32_t TAlbert_Obj::LoadChapterGoods(std::int32_t chapter, std::string& chapterName,
                                           std::int32_t& count) {
    chapterName.clear();
    count = 0;
    Zbozi.clear();
    Platnost.clear();
    // A page without goods is asked for once more after the store has been chosen, and only the
    // first time in the process.
    for (;;) {
        std::string page = DownloadText(ChapterUrl(chapter));
        if (page.empty()) {
            // Nothing of a page read before the store was chosen stays.
            chapterName.clear();
            Platnost.clear();
            return -1;
        }
        const std::int32_t result = ReadChapterPage(std::move(page), chapter, chapterName, count);
        if (result != -5 || ProdejnaVybrana) return result;
        ProdejnaVybrana = true;
        SelectStore();
    }
}
