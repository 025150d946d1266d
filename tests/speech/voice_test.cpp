// Speaking a free text in the voice of a sound set: the set's voice file, the synthesiser's
// call, the sound shaped like the set's snippets, and the background synthesis.
#include "speech/sound_shaping.h"
#include "speech/voice.h"
#include "speech/wavy.h"
#include "tests/speech/wav_fixture.h"

#include "common/cp1250.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> GeneratedSets() {
    std::vector<std::string> sets;
    std::stringstream list(HL_SOUND_SETS);
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty()) sets.push_back(name);
    return sets;
}

// PATH set to a folder without any program while it lives.
class NoProgramsInPath {
public:
    NoProgramsInPath() : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", dir_.path().c_str(), 1);
    }
    ~NoProgramsInPath() { setenv("PATH", old_.c_str(), 1); }

private:
    TempDir dir_;
    std::string old_;
};

TEST(Voice, ReadsTheVoiceFileOfASet) {
    const struct {
        const char* what;
        const char* file; // nullptr: none
        std::optional<TVoice> voice;
    } cases[] = {
        {"espeak-ng", "program=espeak-ng\nhlas=cs\nrychlost=170\n",
         TVoice{TVoice::espeak, "cs", 170}},
        {"festival, comments, CR LF",
         "# made by the build\r\n program = festival \r\nhlas=czech_dita\r\n",
         TVoice{TVoice::festival, "czech_dita", 150}},
        {"speed out of range", "program=espeak-ng\nhlas=cs\nrychlost=5000\n",
         TVoice{TVoice::espeak, "cs", 150}},
        {"no file", nullptr, std::nullopt},
        {"unknown synthesiser", "program=say\nhlas=cs\n", std::nullopt},
        {"no voice", "program=festival\n", std::nullopt},
        // The name goes into an expression Festival evaluates: nothing but a plain name.
        {"an expression for a name", "program=festival\nhlas=x) (system \"rm -rf ~\"\n",
         std::nullopt},
        {"blank in the name", "program=espeak-ng\nhlas=c s\n", std::nullopt},
    };
    for (const auto& c : cases) {
        TempDir dir;
        if (c.file) dir.write(kVoiceFileName, c.file);
        EXPECT_EQ(ReadVoice(dir.path()), c.voice) << c.what;
    }
}

// Festival's Czech voices read ISO-8859-2 (UTF-8 would be spelled out), espeak-ng reads UTF-8;
// the text goes on standard input, so none of it can be taken for an option.
TEST(Voice, EachSynthesiserGetsTheTextInItsEncoding) {
    const std::string text(std::string_view("-v Žluťoučký „kůň“"_cz));
    const SynthesiserCall festival = CallFor({TVoice::festival, "czech_machac", 150}, text);
    EXPECT_EQ(festival.program, "text2wave");
    EXPECT_EQ(festival.arguments, (std::vector<std::string>{"-eval", "(voice_czech_machac)"}));
    EXPECT_EQ(festival.input, "-v \xAElu\xBBou\xE8k\xFD ,,k\xF9\xF2\"");
    const SynthesiserCall espeak = CallFor({TVoice::espeak, "cs", 150}, text);
    EXPECT_EQ(espeak.program, "espeak-ng");
    EXPECT_EQ(espeak.arguments, (std::vector<std::string>{"-v", "cs", "-s", "150", "--stdout"}));
    EXPECT_EQ(espeak.input, "-v Žluťoučký „kůň“");
}

// A free text in each voice comes out like the set's snippets: in the set's format, at their
// loudness, trimmed, and as long as the voice says it (a text Festival misread would be spelled
// out, twice as long as the set's own word).
TEST(Voice, SpeaksAFreeTextInTheVoiceOfEachSet) {
    const std::vector<std::string> sets = GeneratedSets();
    if (sets.empty()) GTEST_SKIP() << "no sound set was made (espeak-ng missing)";
    for (const std::string& set : sets) {
        SCOPED_TRACE(set);
        const fs::path folder = fs::path(HL_WAV_DIR) / set;
        ASSERT_TRUE(SetCanSpeakText(folder));
        TWAV_Soubor model, word, sound;
        ASSERT_EQ(LoadWav(folder / "0.wav", model), 0);
        ASSERT_EQ(LoadWav(folder / "14.wav", word), 0);
        ASSERT_EQ(SynthesiseText(folder, "čtrnáct"_cz, sound), synthOk);
        EXPECT_EQ(sound.Header[34], model.Header[34]);
        EXPECT_TRUE(std::equal(sound.Header.begin() + 8, sound.Header.begin() + 40,
                               model.Header.begin() + 8));
        EXPECT_GT(sound.Duration, word.Duration * 0.6);
        EXPECT_LT(sound.Duration, word.Duration * 1.6);

        ASSERT_EQ(SynthesiseText(folder, "Dobrý den, Žofie"_cz, sound), synthOk);
        EXPECT_GT(sound.Duration, 0.5);
        EXPECT_LT(sound.Duration, 3.0);
        const std::vector<int> samples = Samples16(sound);
        EXPECT_NEAR(SoundingLevel(samples, sound.SampleRate()), kSpeechLevelDb, 2.0);
        const auto loud = [](int x) { return std::abs(x) >= kSilent; };
        const auto first = std::find_if(samples.begin(), samples.end(), loud);
        const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
        EXPECT_LE((first - samples.begin()) / double(sound.SampleRate()), 0.02);
        EXPECT_LE((last - samples.rbegin()) / double(sound.SampleRate()), 0.02);

        EXPECT_EQ(SynthesiseText(folder, " \r\n ", sound), synthNothingSaid);
    }
}

// Without the synthesiser, or without a voice file, a set has no voice: its free texts stay
// silent, and nothing is started.
TEST(Voice, ASetWithoutAVoiceStaysSilent) {
    TempDir dir;
    WriteSoundSet(dir, {"1.wav"});
    TWAV_Soubor sound;
    EXPECT_FALSE(SetCanSpeakText(dir.path()));
    EXPECT_EQ(SynthesiseText(dir.path(), "Dobrý den"_cz, sound), synthNoVoice);
    dir.write(kVoiceFileName, "program=espeak-ng\nhlas=cs\n");
    {
        NoProgramsInPath noPrograms;
        EXPECT_FALSE(SetCanSpeakText(dir.path()));
        EXPECT_EQ(SynthesiseText(dir.path(), "Dobrý den"_cz, sound), synthNoVoice);
    }
    EXPECT_TRUE(sound.Data.empty());
}

// Spins the event loop until `done` or the time has passed.
template <class Done> bool WaitFor(Done done, int milliseconds = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The background synthesis hands its sound over on the caller's thread; a synthesis given up
// (a new start, or the object's end) never reports.
TEST(Voice, TextSpeechDeliversOnTheCallersThread) {
    const std::vector<std::string> sets = GeneratedSets();
    if (sets.empty()) GTEST_SKIP() << "no sound set was made (espeak-ng missing)";
    const fs::path folder = fs::path(HL_WAV_DIR) / sets.front();
    int calls = 0, lastCode = -1;
    std::size_t bytes = 0;
    const auto count = [&](int code, TWAV_Soubor sound) {
        ++calls;
        lastCode = code;
        bytes = sound.Data.size();
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    };
    {
        TextSpeech speech;
        speech.Start(folder, "jedna", count);
        speech.Start(folder, "dva", count); // the first one is given up
        EXPECT_TRUE(speech.Running());
        ASSERT_TRUE(WaitFor([&] { return calls > 0; }));
        EXPECT_FALSE(speech.Running());
        EXPECT_EQ(lastCode, synthOk);
        EXPECT_GT(bytes, 0u);
        {
            TextSpeech gone;
            gone.Start(folder, std::string("tři"_cz), count);
        }
        WaitFor([] { return false; }, 1000); // for a result that should not come
    }
    EXPECT_EQ(calls, 1);
}

// The speech object says a text as a phrase of its own, and counts as speaking from the start
// (a window does not close under the synthesiser); a phrase begun meanwhile replaces the text.
TEST(Voice, TheSpeechObjectSaysATextAsOnePhrase) {
    const std::vector<std::string> sets = GeneratedSets();
    if (sets.empty()) GTEST_SKIP() << "no sound set was made (espeak-ng missing)";
    FakeSoundDevice device;
    TWavy speech;
    speech.Open(fs::path(HL_WAV_DIR) / sets.front(), false, true);
    ASSERT_TRUE(speech.SayText(std::string("Dobrý den"_cz)));
    EXPECT_TRUE(speech.Synthesising());
    EXPECT_TRUE(speech.IsPlaying());
    ASSERT_TRUE(WaitFor([&] { return !device.audio.Played().empty(); }));
    EXPECT_EQ(speech.Items(), (std::vector<std::string>{std::string("text:\"Dobrý den\""_cz),
                                                        "pause:0.5", "konec.wav"}));

    ASSERT_TRUE(speech.SayText("jedna dva"));
    speech.BeginPhrase();
    speech.AddSnippet("1.wav");
    speech.EndPhrase();
    EXPECT_FALSE(speech.Synthesising());
    WaitFor([] { return false; }, 1000); // for a text that should not come
    EXPECT_EQ(device.audio.Played().size(), 2u);
    EXPECT_EQ(speech.Items(), (std::vector<std::string>{"1.wav", "pause:0.5", "konec.wav"}));

    TempDir voiceless;
    WriteSoundSet(voiceless, {"1.wav"});
    speech.Open(voiceless.path(), false, true);
    EXPECT_FALSE(speech.SayText("jedna"));
    EXPECT_FALSE(speech.Synthesising());
}

// The shaping of a sound as synthesisers write it: a stream whose size was never filled in,
// (its size too big, or 0 as Festival writes into a pipe), chunks before the samples, more
// channels, 8 bits; quiet or loud, it comes out at the speech
// level without clipping and with short silent edges.
TEST(Voice, ShapesSynthesisedSoundLikeASnippet) {
    const auto tone = [](unsigned rate, double seconds, double amplitude, double pad) {
        std::vector<double> s(static_cast<std::size_t>(rate * pad), 0.0);
        for (std::size_t i = 0; i < rate * seconds; ++i)
            s.push_back(amplitude * std::sin(2 * M_PI * 220 * i / rate) *
                        (i % (rate / 10) == 0 ? 8 : 1)); // with a few sharp peaks
        s.resize(s.size() + static_cast<std::size_t>(rate * pad), 0.0);
        return s;
    };
    const auto wav = [](const std::vector<double>& s, unsigned rate, int channels, int bits,
                        long long claimed) {
        std::string data;
        for (double x : s)
            for (int c = 0; c < channels; ++c) {
                if (bits == 8) {
                    data += static_cast<char>(std::lround(std::clamp(x, -1.0, 1.0) * 127) + 128);
                } else {
                    const auto v =
                        static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767));
                    data += static_cast<char>(v & 0xFF);
                    data += static_cast<char>((v >> 8) & 0xFF);
                }
            }
        WavSpec spec;
        spec.channels = static_cast<std::uint16_t>(channels);
        spec.rate = rate;
        spec.bits = static_cast<std::uint16_t>(bits);
        spec.claimedSize = claimed;
        std::string bytes = WavBytes(spec, data);
        // A chunk of notes before the samples, as some writers put there.
        bytes.insert(36, std::string("LIST\x04\0\0\0INFO", 12));
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"quiet stream", wav(tone(22050, 0.5, 0.02, 0.3), 22050, 1, 16, 0x7FFFF000)},
        {"loud stereo", wav(tone(32000, 0.5, 0.5, 0.2), 32000, 2, 16, -1)},
        {"8 bits, size 0", wav(tone(16000, 0.5, 0.1, 0.2), 16000, 1, 8, 0)},
    };
    const TWAV_Soubor model = PcmModel(22050);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TWAV_Soubor shaped;
        ASSERT_EQ(ShapeSpeech(c.bytes, model, shaped), shapeOk);
        EXPECT_EQ(shaped.SampleRate(), 22050u);
        EXPECT_NEAR(shaped.Duration, 0.5 + 2 * kEdgeSilenceSeconds, 0.02);
        const std::vector<int> samples = Samples16(shaped);
        EXPECT_NEAR(SoundingLevel(samples, 22050), kSpeechLevelDb, 0.5);
        const int peak =
            std::abs(*std::max_element(samples.begin(), samples.end(),
                                       [](int a, int b) { return std::abs(a) < std::abs(b); }));
        EXPECT_LT(peak, 32767); // rounded off, never cut flat
    }
    TWAV_Soubor shaped;
    EXPECT_EQ(ShapeSpeech("RIFF\x10\0\0\0WAVEfmt ", model, shaped), shapeNoWav);
    EXPECT_EQ(ShapeSpeech(wav(std::vector<double>(4000, 0.0), 22050, 1, 16, -1), model, shaped),
              shapeSilent);
    EXPECT_EQ(ShapeSpeech(cases[0].bytes, TWAV_Soubor{}, shaped), shapeBadModel);
}

} // namespace
