#include "app/main/display_kind.h"

#include <algorithm>

std::unique_ptr<DisplayKind> MakeKind(KindTable table, InfoKind kind, KindHost& host) {
    const auto entry = std::find_if(table.begin(), table.end(),
                                    [kind](const KindEntry& line) { return line.kind == kind; });
    if (entry == table.end() || !entry->make) return nullptr;
    return entry->make(host);
}
