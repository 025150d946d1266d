#include "list_file.h"

#include "atomic_file.h"

#include <fstream>
#include <iterator>

TIniSeznam SplitListText(std::string_view text) {
    TIniSeznam items;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) items.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::string JoinListText(const TIniSeznam& items) {
    if (items.empty()) return "\r\n";
    std::string text;
    for (const auto& item : items) {
        text += item;
        text += "\r\n";
    }
    return text;
}

bool ReadListFile(const std::filesystem::path& file, TIniSeznam& items) {
    items.clear();
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return true;
    if (!std::filesystem::is_regular_file(status)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    items = SplitListText(text);
    return !in.bad();
}

bool WriteListFile(const std::filesystem::path& file, const TIniSeznam& items) {
    return ReplaceFileAtomically(file, JoinListText(items));
}
