// A leaflet chapter page: its heading with the validity, its product blocks, and the lines the
// leaflet viewer builds from them.

#include "fuzz/fuzz_support.h"

#include "common/cp1250.h"
#include "kinds/leaflet/leaflet.h"
#include "kinds/leaflet/viewer/leaflet_overview.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TAlbert_Obj leaflet;
    leaflet.Kapitoly = {std::string("Mléčné výrobky"_cz), "Drogerie", "Pečivo"};
    std::string name;
    std::int32_t count = -1;
    const std::int32_t code =
        leaflet.ReadChapterPage(std::string(fuzz::Bytes(data, size)), 1, name, count);
    if (code == -2 || code == -3 || code == -5) {
        fuzz::Check(leaflet.Zbozi.empty() && count == 0);
    } else {
        fuzz::Check(code >= 0 && name == "Drogerie");
        // A block that could not be read keeps its place as an empty product.
        fuzz::Check(leaflet.Zbozi.size() == static_cast<std::size_t>(count));
    }

    TLeafletLoad load;
    load.PocetKapitol = 3;
    load.Kapitoly.push_back({name, code, leaflet.Zbozi});
    for (const LeafletViewMode mode : {LeafletViewMode::Vypis, LeafletViewMode::Vyber})
        fuzz::Check(!BuildLeafletRows(mode, load, leaflet).empty());
    return 0;
}
