// One product block of a leaflet chapter: picture, name, description, prices, the discount, the
// pack size and the price per unit.

#include "fuzz/fuzz_support.h"

#include "kinds/leaflet/leaflet.h"
#include "kinds/leaflet/leaflet_text.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Bytes(data, size);
    TTZbozi product;
    // The block parser returns 0 to 9. After a 0 the prices and quantities must be finite and both
    // units non-empty, and the price texts are formatted only to exercise PriceText.
    const std::int32_t step = TAlbert_Obj::ParseGoodsBlock(text, product);
    fuzz::Check(step >= 0 && step <= 9);
    if (step == 0) {
        fuzz::Check(std::isfinite(product.Cena) && std::isfinite(product.CenaPred));
        fuzz::Check(std::isfinite(product.Mnozstvi) && std::isfinite(product.CenaZaJednotku));
        fuzz::Check(!product.Jednotka.empty() && !product.JednotkaCeny.empty());
        (void)PriceText(product.Cena);
        (void)PriceText(product.CenaPred);
        (void)PriceText(product.CenaZaJednotku);
    }
    std::string unit;
    double quantity = -1;
    // Whatever the text, even an empty one, FindQuantity must give a non-empty unit and a finite
    // quantity; starting at -1 shows the quantity was written.
    TAlbert_Obj::FindQuantity(text, unit, quantity);
    fuzz::Check(!unit.empty() && std::isfinite(quantity));
    return 0;
}
