// Replays the corpus of every fuzz target through the target's own function: each seed and each
// input a fuzzer once found faulty (fuzz/corpus/<target>/), so the tests hold what fuzzing found
// without fuzzing time. The fuzz build runs the same functions under libFuzzer (fuzz/run.sh).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

// Each target's source is compiled for the replay with its entry points renamed
// (hl_fuzz_<target>, hl_fuzz_init_<target>); the generated list names the targets.
#define HL_FUZZ_TARGET(name)                                                                       \
    extern "C" int hl_fuzz_init_##name(int* argc, char*** argv);                                   \
    extern "C" int hl_fuzz_##name(const std::uint8_t* data, std::size_t size);
#include "fuzz_targets.inc"
#undef HL_FUZZ_TARGET

namespace {

struct Target {
    const char* name;
    int (*init)(int*, char***);
    int (*run)(const std::uint8_t*, std::size_t);
};

const Target kTargets[] = {
#define HL_FUZZ_TARGET(name) {#name, hl_fuzz_init_##name, hl_fuzz_##name},
#include "fuzz_targets.inc"
#undef HL_FUZZ_TARGET
};

// The test's name shows the target, not its bytes.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Replay : public ::testing::TestWithParam<Target> {};

TEST_P(Replay, EveryCorpusFileRunsClean) {
    const Target& target = GetParam();
    const std::filesystem::path folder = std::filesystem::path(HL_FUZZ_CORPUS) / target.name;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no seed in " << folder;

    int argc = 1;
    char name[] = "replay";
    char* args[] = {name, nullptr};
    char** argv = args;
    target.init(&argc, &argv);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = ReadAll(file);
        // A copy of exactly the input's size, so a read past its end is caught as in the fuzzer.
        std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
        EXPECT_EQ(target.run(input.data(), input.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, Replay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
