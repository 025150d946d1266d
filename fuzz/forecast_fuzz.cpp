// The weather forecast site's home page: the three days of its calendar.

#include "fuzz/fuzz_support.h"

#include "common/datetime.h"
#include "kinds/weather/forecast_reader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TForecast forecast = ReadForecast(fuzz::Bytes(data, size), Today());
    if (forecast.Status < 0 || forecast.Status > 6) std::abort();
    return 0;
}
