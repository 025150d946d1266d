#include "settings/list_file.h"

#include "common/cp1250.h"
#include "common/string_routines.h"
#include "common/text_file.h"
#include "settings/atomic_file.h"

std::string JoinListText(const TIniSeznam& items) {
    if (items.empty()) return "\r\n";
    std::string text;
    for (const auto& item : items) {
        text += item;
        text += "\r\n";
    }
    return text;
}

std::string SettingsText(std::string bytes) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    const bool bom = bytes.starts_with(kBom);
    if (bom) bytes.erase(0, kBom.size());
    // Plain ASCII reads the same either way; Czech text in Windows-1250 is almost never valid
    // UTF-8, so valid UTF-8 with letters beyond ASCII was saved as UTF-8.
    bool utf8 = false;
    std::string converted = Utf8ToCp1250(bytes, &utf8);
    return utf8 ? converted : bytes;
}

int ReadListFile(const std::filesystem::path& file, TIniSeznam& items) {
    TTextFile read = ReadTextFile(file);
    std::string text = SettingsText(std::move(read.text));
    std::erase(text, '\n');
    SeznamToPole(text, "\r", items);
    return read.code;
}

int WriteListFile(const std::filesystem::path& file, const TIniSeznam& items) {
    return ReplaceFileAtomically(file, JoinListText(items));
}
