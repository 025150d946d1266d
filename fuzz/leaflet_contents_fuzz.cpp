// The leaflet's contents list on its chapter page: the chapter names and the digit keys given
// to the chapters shown.

#include "fuzz/fuzz_support.h"

#include "kinds/leaflet/leaflet.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TAlbert_Obj leaflet;
    const std::int32_t chapters = leaflet.ReadChapterList(fuzz::Bytes(data, size));
    fuzz::Check(chapters == static_cast<std::int32_t>(leaflet.Kapitoly.size()));
    std::int32_t last = -1;
    for (const std::int32_t key : leaflet.Klavesy) {
        if (key < 0) continue;
        // The keys go to shown chapters in page order.
        fuzz::Check(key > last && key < chapters);
        fuzz::Check(leaflet.IsChapterShown(leaflet.ChapterName(key)));
        last = key;
    }
    return 0;
}
