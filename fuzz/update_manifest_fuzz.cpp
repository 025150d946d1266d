// The update server's manifest update.ini (NAME=YYYY-MM-DD lines) against a listing of the
// server folder, and the question that names the files found.

#include "fuzz/fuzz_support.h"

#include "update/aktualizace.h"
#include "update/ftp_klient.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The head is the server folder's listing, the rest the manifest.
    const auto [listing, manifest] = fuzz::SplitHead(fuzz::Bytes(data, size));
    const std::vector<std::string> names = JmenaVypisu(listing);

    std::vector<TPolozkaManifestu> items;
    const int code = PrecistManifest(manifest, items);
    if (code != 0 && code != -5 && code != -6) std::abort();
    if ((code == 0) == items.empty()) std::abort();

    TAktualizaceSoftware update;
    for (const TPolozkaManifestu& item : items) {
        if (item.Jmeno.size() + item.Datum.size() >= manifest.size()) std::abort();
        for (const std::string& name : names)
            if (name == item.Jmeno)
                update.Soubory.push_back(
                    {item.Jmeno, "0000-00-00", item.Datum, 0, static_cast<std::int64_t>(size)});
    }
    (void)update.SeznamAktualizaci();
    for (const TTAktualizaceSoftware_Soubor& file : update.Soubory)
        (void)NazevKPredani(file.JmenoSouboru, "hlasovnik");
    return 0;
}
