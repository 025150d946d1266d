// The default sound set: the generated files and the snippet names the program asks for.
#include "speech/wav_file.h"
#include "tests/speech/wav_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

TEST(SoundSet, EveryGeneratedFileReadsInTheFormatOfItsTemplate) {
    const std::filesystem::path folder = HL_SOUNDSET_DIR;
    if (!std::filesystem::exists(folder / "0.wav"))
        GTEST_SKIP() << "the sound set was not generated (espeak-ng missing)";
    TWAV_Soubor model;
    ASSERT_EQ(LoadWav(folder / "0.wav", model), 0);
    EXPECT_EQ(model.Channels(), 1);
    EXPECT_EQ(model.SampleRate(), 22050u);
    EXPECT_EQ(model.BitsPerSample(), 16);
    for (const auto& name : WordListNames())
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto name = entry.path().filename().string();
        SCOPED_TRACE(name);
        TWAV_Soubor wav;
        ASSERT_EQ(LoadWav(entry.path(), wav), 0);
        EXPECT_FALSE(wav.Data.empty());
        EXPECT_TRUE(
            std::equal(wav.Header.begin() + 8, wav.Header.begin() + 40, model.Header.begin() + 8));
        EXPECT_EQ(std::filesystem::file_size(folder / name), 44 + wav.Data.size());
    }
}

// Every snippet name written in the program's sources, and every number snippet the number
// builder can ask for, is in the word list the default set is made from.
TEST(SoundSet, WordListHoldsEverySnippetTheProgramNames) {
    const auto listed = WordListNames();
    const std::set<std::string> words(listed.begin(), listed.end());
    ASSERT_FALSE(words.empty());

    std::set<std::string> wanted;
    for (int form = 0; form <= 3; ++form)
        for (int n = -1; n < 20000; ++n)
            for (auto& name : NumberSnippets(n, form)) wanted.insert(std::move(name));

    const std::filesystem::path root = TestDataDir().parent_path();
    const std::regex literal(R"re("([^"\\/]+\.(wav|snd))")re");
    int sources = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const auto name = it->path().filename().string();
        // Build folders, hidden folders and the tests' own fixture files are not the program.
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name.rfind('.', 0) == 0 ||
                                   it->path() == TestDataDir())) {
            it.disable_recursion_pending();
            continue;
        }
        const auto ext = it->path().extension();
        if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        ++sources;
        std::ifstream in(it->path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        for (std::sregex_iterator m(body.begin(), body.end(), literal), end; m != end; ++m)
            wanted.insert((*m)[1].str());
    }
    EXPECT_GT(sources, 0);
    for (const auto& name : wanted)
        EXPECT_TRUE(words.count(name)) << name << " is not in the word list";
}

} // namespace
