#pragma once
// What the fuzz targets share. Each target is one source fuzz/<name>.cpp with the two libFuzzer
// entry points below: a pure function of the input bytes, deterministic (one fixed clock, fixed
// settings), touching no network and no file but those of its own private folder.
//
// The fuzz build links a target with libFuzzer; the test build compiles the same source under a
// name of its own and replays the target's corpus (fuzz/corpus/<name>/) through it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// A promise of the code under test that must hold: a broken one stops the target, as a crash
// would, so that the fuzzer keeps the input.
inline void Check(bool holds) {
    if (!holds) std::abort();
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The world every target reads in: the clock fixed on a Saturday evening, the settings at
// their defaults with a few items in each list, the servers at their built-in values.
void StandardWorld();

// The input cut in two at the first "\n--\n": the head chooses the variant of a call (numbers,
// a title), the rest is the text read. Without the separator the head is empty.
std::pair<std::string_view, std::string_view> SplitHead(std::string_view input);

// A number 0 … count-1 chosen by the first byte of the text (0 for an empty text).
std::size_t Choice(std::string_view text, std::size_t count);

// A fresh private folder for one input, removed with everything in it when the object goes.
class Folder {
public:
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes the bytes to a file of the folder and gives its path.
    std::filesystem::path Write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

} // namespace fuzz
