/*
 * Checks that MapProgramData gives a private, writable copy of page-aligned bytes from the test
 * program's own read-only data, and a null pointer for anything else. A constant two-page block,
 * built at compile time and placed on a page boundary, is the input. Each test pairs every map
 * call with UnmapProgramData, even when the mapping is null.
 */
#include "platform/program_data.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kPage = 4096;

// Two pages of the test program's read-only data, on a page boundary, none of them zero.
constexpr std::array<unsigned char, 2 * kPage> Pattern() {
    std::array<unsigned char, 2 * kPage> bytes{};
    // Each byte is i % 251 + 1, so values run from 1 to 251 and none is zero; for example, i = 250
    // gives 251 and i = 251 gives 1. Zeroing the mapping therefore shows up in any comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i % 251 + 1);
    return bytes;
}
alignas(kPage) const std::array<unsigned char, 2 * kPage> kBlock = Pattern();

TEST(ProgramData, MapsABlockAsAPrivateCopyThatEveryMappingGetsUnchanged) {
    for (int mapping = 0; mapping < 2; ++mapping) {
        auto* bytes = static_cast<unsigned char*>(MapProgramData(kBlock.data(), kBlock.size()));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::memcmp(bytes, kBlock.data(), kBlock.size()), 0);
        // Written on, it changes neither the program's data nor the next mapping.
        std::memset(bytes, 0, kPage + 1);
        EXPECT_EQ(kBlock[0], 1);
        // The memset covers kPage + 1 bytes, so it reaches the first byte of the second page; that
        // byte staying as built shows both pages are copies.
        EXPECT_EQ(kBlock[kPage], Pattern()[kPage]);
        UnmapProgramData(bytes, kBlock.size());
    }
}

TEST(ProgramData, NothingForWhatIsNotAPageOfTheProgramFile) {
    const auto heap = std::make_unique<unsigned char[]>(2 * kPage);
    const struct {
        const char* what;
        const void* block;
        std::size_t size;
    } cases[] = {
        {"off a page boundary", kBlock.data() + 1, kPage},
        {"no bytes", kBlock.data(), 0},
        {"memory the program made", heap.get(), kPage},
        {"more than the file holds", kBlock.data(), std::size_t{1} << 40},
    };
    for (const auto& c : cases) {
        void* mapping = MapProgramData(c.block, c.size);
        EXPECT_EQ(mapping, nullptr) << c.what;
        UnmapProgramData(mapping, c.size);
    }
}

} // namespace
