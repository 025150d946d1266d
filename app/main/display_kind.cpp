/*
 * Answers lookups in the kinds table: the first line of a kind by linear search, that line's
 * object, and the settings pages of titled lines in table order.
 */
#include "app/main/display_kind.h"

#include <algorithm>

const KindEntry* FindKind(KindTable table, InfoKind kind) {
    const auto entry = std::find_if(table.begin(), table.end(),
                                    [kind](const KindEntry& line) { return line.kind == kind; });
    return entry == table.end() ? nullptr : &*entry;
}

std::unique_ptr<DisplayKind> MakeKind(KindTable table, InfoKind kind, KindHost& host) {
    const KindEntry* entry = FindKind(table, kind);
    // A named kind whose line has no maker also gives no object.
    if (!entry || !entry->make) return nullptr;
    return entry->make(host);
}

std::vector<SettingsPageEntry> SettingsPages(KindTable table) {
    std::vector<SettingsPageEntry> pages;
    for (const KindEntry& entry : table)
        if (!entry.title.empty())
            pages.push_back({entry.kind, entry.title, entry.section, entry.displayTime,
                             entry.settings, entry.keyword});
    return pages;
}
