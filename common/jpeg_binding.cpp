/*
 * Binds libjpeg's entry points at run time by name through ResolveSymbol. Jpeg binds them once,
 * and every caller shares the result.
 */
#include "common/jpeg_binding.h"

#include <dlfcn.h>

#include "platform/dynamic_symbol.h"

bool LoadJpegBinding(TJpegBinding& binding, const char* libraryName) {
    // The binding is cleared first, so any failure leaves it empty.
    binding = TJpegBinding{};
    // Never closed: it stays for the next picture, to the end of the process.
    void* handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) return false;
    TJpegBinding b;
    bool all = true;
// &= does not short-circuit, so every name is resolved even after one is missing.
#define HL_JPEG_ENTRY(name) all &= ResolveSymbol(handle, #name, b.name)
    HL_JPEG_ENTRY(jpeg_std_error);
    HL_JPEG_ENTRY(jpeg_CreateDecompress);
    HL_JPEG_ENTRY(jpeg_stdio_src);
    HL_JPEG_ENTRY(jpeg_read_header);
    HL_JPEG_ENTRY(jpeg_start_decompress);
    HL_JPEG_ENTRY(jpeg_read_scanlines);
    HL_JPEG_ENTRY(jpeg_finish_decompress);
    HL_JPEG_ENTRY(jpeg_destroy_decompress);
    HL_JPEG_ENTRY(jpeg_CreateCompress);
    HL_JPEG_ENTRY(jpeg_stdio_dest);
    HL_JPEG_ENTRY(jpeg_set_defaults);
    HL_JPEG_ENTRY(jpeg_set_quality);
    HL_JPEG_ENTRY(jpeg_start_compress);
    HL_JPEG_ENTRY(jpeg_write_scanlines);
    HL_JPEG_ENTRY(jpeg_finish_compress);
    HL_JPEG_ENTRY(jpeg_destroy_compress);
#undef HL_JPEG_ENTRY
    if (!all) {
        // With RTLD_NODELETE, the library stays mapped after this dlclose.
        dlclose(handle);
        return false;
    }
    binding = b;
    return true;
}

const TJpegBinding* Jpeg() {
    // Thread-safe once: a picture may be read on any thread.
    static const TJpegBinding* const loaded = []() -> const TJpegBinding* {
        static TJpegBinding binding;
        // A failure is kept as nullptr and is never retried.
        if (!LoadJpegBinding(binding)) return nullptr;
        return &binding;
    }();
    return loaded;
}
