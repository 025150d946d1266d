// National Geographic's schedule page, twelve-hour times, read for its channel.

#include "fuzz/schedule_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::FuzzSchedule(TvSite::NationalGeographic, ReadNatGeoSchedule, data, size);
}
