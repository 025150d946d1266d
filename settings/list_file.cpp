#include "list_file.h"

#include "atomic_file.h"
#include "string_routines.h"
#include "text_file.h"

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
    TTextFile read = ReadTextFile(file);
    std::erase(read.text, '\n');
    SeznamToPole(read.text, "\r", items);
    return read.code == 0 || read.code == 1; // a missing file is an empty list
}

bool WriteListFile(const std::filesystem::path& file, const TIniSeznam& items) {
    return ReplaceFileAtomically(file, JoinListText(items));
}
