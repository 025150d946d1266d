// A programme's detail page with its synopsis. The head's first byte chooses the site, the rest
// of it is the programme's title.

#include "fuzz/fuzz_support.h"

#include "kinds/television/synopsis.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [head, page] = fuzz::SplitHead(fuzz::Bytes(data, size));
    const auto site = static_cast<TvSite>(fuzz::Choice(head, 6));
    const std::string_view title = head.empty() ? head : head.substr(1);
    const std::string synopsis = SynopsisFromPage(site, page, title);
    // Entities are only ever decoded into fewer bytes; the synopsis is a piece of the page.
    if (synopsis.size() > page.size()) std::abort();
    return 0;
}
