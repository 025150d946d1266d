#pragma once
// libjpeg, loaded from "libjpeg.so.62" when the first JPEG is read or written instead of at
// program start: a display without pictures never maps it.

#include <cstdio> // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>

// The entry points common/jpeg.cpp uses, named as in libjpeg. jpeg_create_decompress and
// jpeg_create_compress are macros of the header over jpeg_CreateDecompress and
// jpeg_CreateCompress (with the header's version and structure size), which are bound instead.
struct TJpegBinding {
    decltype(&::jpeg_std_error) jpeg_std_error = nullptr;
    decltype(&::jpeg_CreateDecompress) jpeg_CreateDecompress = nullptr;
    decltype(&::jpeg_stdio_src) jpeg_stdio_src = nullptr;
    decltype(&::jpeg_read_header) jpeg_read_header = nullptr;
    decltype(&::jpeg_start_decompress) jpeg_start_decompress = nullptr;
    decltype(&::jpeg_read_scanlines) jpeg_read_scanlines = nullptr;
    decltype(&::jpeg_finish_decompress) jpeg_finish_decompress = nullptr;
    decltype(&::jpeg_destroy_decompress) jpeg_destroy_decompress = nullptr;
    decltype(&::jpeg_CreateCompress) jpeg_CreateCompress = nullptr;
    decltype(&::jpeg_stdio_dest) jpeg_stdio_dest = nullptr;
    decltype(&::jpeg_set_defaults) jpeg_set_defaults = nullptr;
    decltype(&::jpeg_set_quality) jpeg_set_quality = nullptr;
    decltype(&::jpeg_start_compress) jpeg_start_compress = nullptr;
    decltype(&::jpeg_write_scanlines) jpeg_write_scanlines = nullptr;
    decltype(&::jpeg_finish_compress) jpeg_finish_compress = nullptr;
    decltype(&::jpeg_destroy_compress) jpeg_destroy_compress = nullptr;
};

// Loads the named library and fills every entry; false (and the binding left empty) when the
// library or any entry is missing. A loaded library stays loaded for the rest of the process.
bool LoadJpegBinding(TJpegBinding& binding, const char* libraryName = "libjpeg.so.62");

// The process's libjpeg, loaded on the first call; nullptr when it cannot be loaded (every JPEG is
// then unreadable and none can be written).
const TJpegBinding* Jpeg();
