// The comparison shop's search page: the product links it holds.

#include "fuzz/fuzz_support.h"

#include "kinds/leaflet/comparison.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::string_view kSite = "https://obchod.example";
    // Every link must begin with the site address and be no longer than that address plus the
    // whole input; otherwise the target aborts.
    for (const std::string& link : ComparisonProductLinks(fuzz::Bytes(data, size), kSite))
        if (link.compare(0, kSite.size(), kSite) != 0 || link.size() > kSite.size() + size)
            std::abort();
    return 0;
}
