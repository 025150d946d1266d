// The update server's bare folder listing: the names the update may fetch.

#include "fuzz/fuzz_support.h"

#include "update/ftp_klient.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const std::string& name : JmenaVypisu(fuzz::Bytes(data, size))) {
        // Only one entry of the folder: never a path, never the folder itself or its parent.
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of(std::string_view("/\0\n", 3)) != std::string::npos)
            std::abort();
    }
    return 0;
}
