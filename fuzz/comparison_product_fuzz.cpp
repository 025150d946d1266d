// A product page of the comparison shop: its title, unit price and picture address.

#include "fuzz/fuzz_support.h"

#include "kinds/leaflet/comparison.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TPodobneZbozi entry;
    entry.Html = std::string(fuzz::Bytes(data, size));
    const int code = ReadComparisonProductPage(entry);
    if (code != 0 && code != -1 && (code < 3 || code > 6)) std::abort();
    if (entry.Titulek.size() + entry.JednotkovaCena.size() + entry.ObrazekUrl.size() > 2 * size)
        std::abort();
    return 0;
}
