// The generated sound sets: their files, their silences and loudness, a phrase joined from them,
// and the snippet names the program asks for.
#include "speech/voice.h"
#include "speech/wav_file.h"
#include "speech/wavy.h"
#include "tests/speech/wav_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>

namespace {

// The signals: tones, the same in every set, not speech.
const std::set<std::string> kSignals = {"konec.wav", "chyba.wav", "fanfara.wav"};

// The sets the build made (the sets of the voices installed), each a folder of Wav/.
std::vector<std::string> GeneratedSets() {
    std::vector<std::string> sets;
    std::stringstream list(HL_SOUND_SETS);
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty()) sets.push_back(name);
    return sets;
}

std::filesystem::path SetFolder(const std::string& set) {
    return std::filesystem::path(HL_WAV_DIR) / set;
}

// Every set the build made holds every snippet of the word list in one format, each spoken
// snippet with at most 20 ms of silence before and after it, all of them within 2 dB of the
// set's median loudness; and it names the voice that spoke it.
TEST(SoundSet, EveryGeneratedSetIsCompleteTrimmedAndEvenlyLoud) {
    const std::vector<std::string> sets = GeneratedSets();
    if (sets.empty()) GTEST_SKIP() << "no sound set was made (espeak-ng missing)";
    // With Festival installed the build makes its Czech voices too.
    if (std::find(sets.begin(), sets.end(), "dita") != sets.end()) {
        EXPECT_GE(sets.size(), 3u);
    }
    for (const std::string& set : sets) {
        SCOPED_TRACE(set);
        const std::filesystem::path folder = SetFolder(set);
        TWAV_Soubor model;
        ASSERT_EQ(LoadWav(folder / "0.wav", model), 0);
        EXPECT_EQ(model.Channels(), 1);
        EXPECT_EQ(model.BitsPerSample(), 16);
        if (set == "acapela") {
            EXPECT_EQ(model.SampleRate(), 22050u);
        }
        const std::optional<TVoice> voice = ReadVoice(folder);
        ASSERT_TRUE(voice.has_value());
        EXPECT_EQ(voice->synthesiser, set == "acapela" ? TVoice::espeak : TVoice::festival);

        std::vector<std::pair<std::string, double>> levels;
        for (const auto& name : WordListNames()) {
            SCOPED_TRACE(name);
            TWAV_Soubor wav;
            ASSERT_EQ(LoadWav(folder / name, wav), 0);
            EXPECT_TRUE(std::equal(wav.Header.begin() + 8, wav.Header.begin() + 40,
                                   model.Header.begin() + 8));
            EXPECT_EQ(std::filesystem::file_size(folder / name), 44 + wav.Data.size());
            if (kSignals.count(name)) continue;
            const std::vector<int> samples = Samples16(wav);
            const auto loud = [](int x) { return std::abs(x) >= kSilent; };
            const auto first = std::find_if(samples.begin(), samples.end(), loud);
            ASSERT_NE(first, samples.end()) << "silent";
            const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
            const double rate = wav.SampleRate();
            EXPECT_LE((first - samples.begin()) / rate, 0.02);
            EXPECT_LE((last - samples.rbegin()) / rate, 0.02);
            levels.emplace_back(name, SoundingLevel(samples, wav.SampleRate()));
        }
        ASSERT_FALSE(levels.empty());
        std::vector<double> sorted;
        for (const auto& l : levels) sorted.push_back(l.second);
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        for (const auto& [name, level] : levels) EXPECT_NEAR(level, median, 2.0) << name;
    }
}

// Gaps in a phrase: runs of samples below -40 dBFS, in seconds, with where they start.
struct Gap {
    double start, length;
};
std::vector<Gap> Gaps(const std::vector<int>& samples, unsigned rate) {
    std::vector<Gap> gaps;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= samples.size(); ++i) {
        if (i < samples.size() && std::abs(samples[i]) < kSilent) continue;
        if (i > from) gaps.push_back({double(from) / rate, double(i - from) / rate});
        from = i + 1;
    }
    return gaps;
}

// The clock's sentence, joined from the snippets of each set, sounds as one sentence: apart from
// the phrase's starting silence and the half-second pause it asks for before the end tone, no
// silence is longer than what the sentence itself holds: the 0.1 s a number starts with and the
// at most 20 ms each snippet keeps at either edge.
TEST(SoundSet, AJoinedClockSentenceHasNoGapsButItsPauses) {
    const std::vector<std::string> sets = GeneratedSets();
    if (sets.empty()) GTEST_SKIP() << "no sound set was made (espeak-ng missing)";
    constexpr double kEdges = 2 * 0.02, kNumberStart = 0.1, kPause = 0.5, kTone = 0.45;
    for (const std::string& set : sets) {
        SCOPED_TRACE(set);
        FakeSoundDevice device;
        TWavy speech;
        speech.Open(SetFolder(set), false, false);
        speech.BeginPhrase();
        speech.AddSnippet("_je.snd");
        speech.SayTime(14, 5, true); // "čtrnáct hodin nula pět minut"
        speech.EndPhrase();
        ASSERT_EQ(device.audio.Played().size(), 1u);
        const SoundBytes played = device.audio.Played().front();
        TWAV_Soubor phrase;
        std::copy_n(played.begin(), 44, phrase.Header.begin());
        phrase.Data.assign(played.begin() + 44, played.end());
        const unsigned rate = phrase.SampleRate();
        const double end = double(phrase.Data.size()) / 2 / rate;
        const std::vector<Gap> gaps = Gaps(Samples16(phrase), rate);
        ASSERT_GE(gaps.size(), 2u);
        EXPECT_NEAR(gaps.front().start, 0, 1e-9);
        EXPECT_NEAR(gaps.front().length, 0.2, kEdges / 2); // the phrase's start
        double longest = 0;
        std::vector<Gap> pauses;
        for (std::size_t i = 1; i < gaps.size(); ++i) {
            if (gaps[i].length > kNumberStart + kEdges)
                pauses.push_back(gaps[i]);
            else
                longest = std::max(longest, gaps[i].length);
        }
        ASSERT_EQ(pauses.size(), 1u)
            << "the first at " << (pauses.empty() ? 0 : pauses[0].start) << " s";
        EXPECT_GE(pauses[0].length, kPause);
        EXPECT_LE(pauses[0].length, kPause + kEdges);
        // What follows the pause is the end tone, the phrase's end.
        EXPECT_NEAR(pauses[0].start + pauses[0].length, end - kTone, 0.03);
        std::cout << set << ": longest silence in the sentence " << longest * 1000 << " ms\n";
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
