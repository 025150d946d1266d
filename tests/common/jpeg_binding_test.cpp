/*
 * Checks that LoadJpegBinding fills every function pointer from the system JPEG library, and that
 * Jpeg() then returns a binding. Loading by a name that does not exist, or from a library lacking
 * the entries, must return false with the pointers still null.
 */
#include "common/jpeg_binding.h"

#include <gtest/gtest.h>

TEST(JpegBinding, LoadsEveryEntryOfTheSystemLibrary) {
    TJpegBinding binding;
    ASSERT_TRUE(LoadJpegBinding(binding));
    EXPECT_TRUE(binding.jpeg_std_error && binding.jpeg_CreateDecompress && binding.jpeg_stdio_src &&
                binding.jpeg_read_header && binding.jpeg_start_decompress &&
                binding.jpeg_read_scanlines && binding.jpeg_finish_decompress &&
                binding.jpeg_destroy_decompress && binding.jpeg_CreateCompress &&
                binding.jpeg_stdio_dest && binding.jpeg_set_defaults && binding.jpeg_set_quality &&
                binding.jpeg_start_compress && binding.jpeg_write_scanlines &&
                binding.jpeg_finish_compress && binding.jpeg_destroy_compress);
    EXPECT_NE(Jpeg(), nullptr);
}

TEST(JpegBinding, AMissingLibraryOrEntryLeavesTheBindingEmpty) {
    // The first name covers a missing library. libm.so.6 exists but has no JPEG entries, which
    // covers a failed lookup.
    for (const char* name : {"libhlasovnik-no-such-jpeg.so.62", "libm.so.6"}) {
        SCOPED_TRACE(name);
        TJpegBinding binding;
        EXPECT_FALSE(LoadJpegBinding(binding, name));
        EXPECT_EQ(binding.jpeg_std_error, nullptr);
        EXPECT_EQ(binding.jpeg_CreateDecompress, nullptr);
    }
}
