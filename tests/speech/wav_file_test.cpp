// The in-memory WAV: reading headers and samples, joining, silence, numbers and playing.
#include "speech/wav_file.h"
#include "tests/speech/wav_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies only the sample bytes into a string, so they can be compared with built strings and
// literals.
std::string Samples(const TWAV_Soubor& wav) {
    return {wav.Data.begin(), wav.Data.end()};
}

// Header bytes followed by samples, i.e. the whole file image; comparing two of these shows that a
// refused append changed nothing at all.
std::string FileImage(const TWAV_Soubor& wav) {
    return std::string(wav.Header.begin(), wav.Header.end()) + Samples(wav);
}

// Each case writes its bytes to a file named after the case and checks the code ReadWavHeader
// returns. The table gives 0 for good, 3 for short or empty, 4 to 9 for one bad field each, and
// 100 for layouts the reader refuses; 1 and 2 are checked after the loop.
TEST(ReadWavHeader, CodesForGoodAndBadFiles) {
    TempDir dir;
    // With the default spec (mono, 16-bit, 22050 Hz) 4410 bytes are 2205 frames, which is the 0.1
    // s and 44 + 4410 bytes checked on success.
    const std::string good = WavBytes({}, std::string(4410, '\0'));
    // Starts from the default spec and applies one change, so each case differs from a good file
    // in a single header field.
    auto with = [](auto change) {
        WavSpec spec;
        change(spec);
        return WavBytes(spec, std::string(100, '\0'));
    };
    std::string noRiff = good, noWave = good, noFmt = good;
    // Offsets in the canonical layout WavBytes writes: 0 is the RIFF tag, 8 the WAVE tag, 12 the
    // fmt chunk id.
    std::memcpy(noRiff.data(), "RIFX", 4);
    std::memcpy(noWave.data() + 8, "AVI ", 4);
    std::memcpy(noFmt.data() + 12, "junk", 4);
    // 300 equal bytes fail at the first tag, so they get the same code as a wrong RIFF tag.
    std::string garbage(300, '\x5a');
    // A "LIST" chunk in front of the samples.
    std::string list = good.substr(0, 36) + "LIST" + std::string(4, '\0') + good.substr(36);
    const struct {
        const char* name;
        std::string bytes;
        int code;
    } cases[] = {
        {"good", good, 0},
        {"short", good.substr(0, 43), 3},
        {"empty", "", 3},
        {"no riff", noRiff, 4},
        {"no wave", noWave, 5},
        {"no fmt", noFmt, 6},
        {"no channels", with([](WavSpec& s) { s.channels = 0; }), 7},
        {"rate zero", with([](WavSpec& s) { s.rate = 0; }), 8},
        {"24-bit", with([](WavSpec& s) { s.bits = 24; }), 9},
        {"garbage", garbage, 4},
        {"list chunk", list, 100},
        {"extensible", with([](WavSpec& s) { s.format = 0xFFFE, s.fmtSize = 40; }), 100},
        {"float", with([](WavSpec& s) { s.format = 3; }), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWAV_Soubor wav;
        EXPECT_EQ(ReadWavHeader(dir.write(c.name, c.bytes), wav), c.code);
        // Only header fields are set on success: Duration = 4410 / (22050 · 2) = 0.1 s, and no
        // samples are read.
        if (c.code == 0) {
            EXPECT_DOUBLE_EQ(wav.Duration, 0.1);
            EXPECT_EQ(wav.FileSize, 44 + 4410);
            EXPECT_TRUE(wav.Data.empty());
        } else {
            EXPECT_EQ(wav.Duration, 0);
            EXPECT_EQ(wav.FileSize, 0);
        }
    }
    TWAV_Soubor wav;
    // A path that does not exist gives 1; a directory gives 2.
    EXPECT_EQ(ReadWavHeader(dir / "missing.wav", wav), 1);
    EXPECT_EQ(ReadWavHeader(dir.path(), wav), 2);
}

TEST(LoadWav, ReadsExactlyTheSamplesOrFails) {
    TempDir dir;
    TWAV_Soubor wav;
    // Bytes after the samples (a trailing chunk) are not read.
    ASSERT_EQ(LoadWav(dir.write("a.wav", WavBytes({}, "abcd") + "tail"), wav), 0);
    EXPECT_EQ(Samples(wav), "abcd");

    // The header promises 10 sample bytes and the file holds 4, so loading fails with 102 and no
    // partial samples are kept.
    WavSpec truncated;
    truncated.claimedSize = 10;
    EXPECT_EQ(LoadWav(dir.write("t.wav", WavBytes(truncated, "abcd")), wav), 102);
    EXPECT_TRUE(wav.Data.empty());
    // A size of nearly 4 GB in a tiny file fails before anything is allocated.
    WavSpec huge;
    huge.claimedSize = 0xFFFFFFF0;
    EXPECT_EQ(LoadWav(dir.write("h.wav", WavBytes(huge, "abcd")), wav), 102);
    // Missing file and a 4-byte file give the same codes as ReadWavHeader does for them.
    EXPECT_EQ(LoadWav(dir / "none.wav", wav), 1);
    EXPECT_EQ(LoadWav(dir.write("g.wav", "RIFF"), wav), 3);
}

// Header values past 8 channels or 384000 Hz are refused with 100, and silence shaped on a refused
// model stays empty.
TEST(ReadWavHeader, FormatOutsideRealRecordingsIsUnusable) {
    TempDir dir;
    auto spec = [](std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
        WavSpec s;
        s.channels = channels, s.rate = rate, s.bits = bits;
        return s;
    };
    const struct {
        const char* name;
        WavSpec spec;
        int code;
    } cases[] = {
        // Block size and byte rate agree once the byte rate wraps at 32 bits.
        {"65535 channels at 4294967295 Hz", spec(65535, 4294967295u, 8), 100},
        {"9 channels", spec(9, 22050, 16), 100},
        {"384001 Hz", spec(1, 384001, 16), 100},
        {"8 channels at 384 kHz", spec(8, 384000, 16), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWAV_Soubor model, silence;
        // The file has a header and no samples; only the header is read into the model.
        EXPECT_EQ(ReadWavHeader(dir.write("0.wav", WavBytes(c.spec, "")), model), c.code);
        // Whatever the header claims, silence in a refused format has no samples.
        MakeSilence(silence, model);
        // MakeSilence gives 0.1 s and this adds 0.5 s, hence rate · 6 / 10 frames; for 8 channels
        // at 384000 Hz that is 230400 frames of 16 bytes, 3686400 bytes.
        AppendSilence(silence, 0.5);
        // Bytes per frame: 8 channels of 16 bits make 16.
        const std::uint64_t frame = c.spec.channels * (c.spec.bits / 8u);
        EXPECT_EQ(silence.Data.size(), c.code == 0 ? frame * (c.spec.rate * 6 / 10) : 0u);
    }
}

TEST(LoadWav, RefusesPartialFramesAndFilesThatAreNotPlainOrTooLarge) {
    TempDir dir;
    const struct {
        const char* name;
        std::filesystem::path file;
        int headerCode, loadCode;
    } cases[] = {
        // 16-bit samples: three bytes are a frame and a half.
        {"odd size", dir.write("odd.wav", WavBytes({}, "abc")), 0, 100},
        {"fifo", WriteRefused(dir, "fifo.wav", Refused::Fifo), 2, 2},
        {"device", WriteRefused(dir, "zero.wav", Refused::Device), 2, 2},
        {"oversized", WriteRefused(dir, "big.wav", Refused::Oversized), 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWAV_Soubor wav;
        // The refused kinds already fail at the header with 2, the code a directory gets.
        EXPECT_EQ(ReadWavHeader(c.file, wav), c.headerCode);
        // Filling Data first makes the check below prove that a failed load clears old samples,
        // not merely that none were added.
        wav.Data.assign(4, 'x');
        EXPECT_EQ(LoadWav(c.file, wav), c.loadCode);
        EXPECT_TRUE(wav.Data.empty());
    }
}

TEST(AppendWav, JoinsSameFormatOnly) {
    TempDir dir;
    TWAV_Soubor target, source, other;
    // Target holds 0.1 s (4410 bytes) and source 0.2 s (8820 bytes), both in the default format.
    ASSERT_EQ(LoadWav(dir.write("a.wav", WavBytes({}, std::string(2205 * 2, 'a'))), target), 0);
    ASSERT_EQ(LoadWav(dir.write("b.wav", WavBytes({}, std::string(4410 * 2, 'b'))), source), 0);
    WavSpec rate;
    rate.rate = 44100;
    // Same layout at 44100 Hz, so its format differs from the target's.
    ASSERT_EQ(LoadWav(dir.write("c.wav", WavBytes(rate, "cccc")), other), 0);

    const TWAV_Soubor before = target;
    // Format mismatch returns 1, and header and samples stay byte for byte as before.
    EXPECT_EQ(AppendWav(other, target), 1);
    EXPECT_EQ(FileImage(target), FileImage(before));

    // 4410 + 8820 = 13230 data bytes; the RIFF size is that plus 36, the file size plus 44, and
    // 13230 / 44100 = 0.3 s.
    EXPECT_EQ(AppendWav(source, target), 0);
    EXPECT_EQ(Samples(target), std::string(4410, 'a') + std::string(8820, 'b'));
    EXPECT_EQ(target.DataSize(), 13230u);
    EXPECT_EQ(target.RiffSize(), 13230u + 36);
    EXPECT_EQ(target.FileSize, 13230 + 44);
    EXPECT_NEAR(target.Duration, 0.3, 1e-9);

    // A RIFF size near 2 GB in a broken snippet only wraps the information field.
    std::string bogus = WavBytes({}, "bbbb");
    // Bytes 4 to 7 are the RIFF size field; the data chunk still says 4.
    bogus.replace(4, 4, "\xf8\xff\xff\x7f");
    ASSERT_EQ(LoadWav(dir.write("d.wav", bogus), source), 0);
    EXPECT_EQ(AppendWav(source, target), 0);
    // Only the 4 bytes of the data chunk are appended: 13230 + 4.
    EXPECT_EQ(target.Data.size(), 13234u);
}

// Silence is zero bytes for 16-bit samples and 0x80, the unsigned midpoint, for 8-bit ones, always
// in whole frames of the model's format.
TEST(Silence, SizesAndBytesByFormat) {
    TempDir dir;
    const struct {
        WavSpec spec;
        std::size_t tenth, half; // bytes of 0.1 s and of 0.5 s
        char byte;
    } cases[] = {
        {{2, 22050, 16}, 8820, 44100, '\0'},
        {{1, 22050, 16}, 4410, 22050, '\0'},
        {{1, 8000, 8}, 800, 4000, '\x80'},
        {{2, 11025, 8}, 2204, 11024, '\x80'}, // 1102.5 and 5512.5 frames round to even
    };
    for (const auto& c : cases) {
        // The cases have no names; the byte count of 0.1 s tells them apart.
        SCOPED_TRACE(c.tenth);
        TWAV_Soubor model, wav;
        ASSERT_EQ(ReadWavHeader(dir.write("m.wav", WavBytes(c.spec, "")), model), 0);
        // The target takes the model's format and starts with 0.1 s of silence.
        MakeSilence(wav, model);
        EXPECT_EQ(Samples(wav), std::string(c.tenth, c.byte));
        EXPECT_EQ(wav.DataSize(), c.tenth);
        EXPECT_EQ(wav.RiffSize(), c.tenth + 36);
        // FileSize is a signed 32-bit field, hence the cast for the comparison.
        EXPECT_EQ(wav.FileSize, static_cast<std::int32_t>(c.tenth + 44));

        AppendSilence(wav, 0.5);
        EXPECT_EQ(Samples(wav), std::string(c.tenth + c.half, c.byte));
        EXPECT_EQ(wav.DataSize(), c.tenth + c.half);
        EXPECT_EQ(wav.FileSize, static_cast<std::int32_t>(c.tenth + c.half + 44));
        EXPECT_NEAR(wav.Duration, 0.6, 1e-9);

        // ClearData frees the samples only, so the header sizes no longer match Data.
        ClearData(wav);
        EXPECT_TRUE(wav.Data.empty());
        EXPECT_EQ(wav.DataSize(), c.tenth + c.half); // the header keeps its size
    }
}

// Each case lists the snippet file names, joined by spaces, for a number in one of the forms 0 to
// 3. At 20000 or more in magnitude no digits are given; a negative number still gets its
// "minus.wav".
TEST(NumberSnippets, CzechNumberWords) {
    const struct {
        int number, form;
        const char* names;
    } cases[] = {
        {0, 0, "0.wav"},
        {-7, 0, "minus.wav 7.wav"},
        {21, 0, "20.wav 1.wav"},
        {21, 3, "20.wav 1a.wav"},
        {21, 1, "20.wav 1b.wav"},
        {22, 2, "20.wav 2.wav"},
        {12, 0, "12.wav"},
        {20, 0, "20.wav"},
        {30, 0, "30.wav"},
        {1234, 0, "1000.wav 2.wav 100c.wav 30.wav 4.wav"},
        {2002, 0, "2a.wav 1000a.wav 2a.wav"},
        {3400, 0, "3.wav 1000a.wav 4.wav 100a.wav"},
        {5000, 0, "5.wav 1000.wav"},
        {19999, 0, "19.wav 1000.wav 9.wav 100b.wav 90.wav 9.wav"},
        {20000, 0, ""},
        {-20001, 0, "minus.wav"},
    };
    for (const auto& c : cases) {
        std::string joined;
        // An empty result joins to the empty string, as in the two cases at the end of the table.
        for (const auto& name : NumberSnippets(c.number, c.form))
            joined += (joined.empty() ? "" : " ") + name;
        EXPECT_EQ(joined, c.names) << c.number << " in form " << c.form;
    }
}

TEST(SayNumberWav, LeadingSilenceThenSnippetsSkippingOtherFormats) {
    TempDir dir;
    // Every snippet carries its own name as samples, plus the 0.wav template.
    WriteSoundSet(dir, {"1000.wav", "2.wav", "100c.wav", "4.wav"});
    WavSpec rate;
    rate.rate = 44100;
    // This snippet has another rate, so it must be skipped.
    dir.write("30.wav", WavBytes(rate, "3030"));

    TWAV_Soubor wav;
    std::vector<std::string> spoken;
    // The list records each name tried; the "!" marks the snippet left out for its format.
    SayNumberWav(1234, 0, wav, dir.path(), &spoken);
    EXPECT_EQ(spoken,
              (std::vector<std::string>{"1000.wav", "2.wav", "100c.wav", "!30.wav", "4.wav"}));
    // 4410 zero bytes are 0.1 s of leading silence in the template's format, then the usable
    // snippets in order.
    EXPECT_EQ(Samples(wav), std::string(4410, '\0') + SnippetData("1000.wav") +
                                SnippetData("2.wav") + SnippetData("100c.wav") +
                                SnippetData("4.wav"));
    EXPECT_EQ(wav.DataSize(), wav.Data.size());

    TWAV_Soubor none;
    spoken.clear();
    // With no folder there is neither silence nor any name.
    SayNumberWav(5, 0, none, dir / "nowhere", &spoken);
    EXPECT_TRUE(spoken.empty());
    EXPECT_TRUE(none.Data.empty());
}

// Only sounds that hold a RIFF header reach the device; the empty one is dropped both times.
TEST(PlayWav, PlaysHeaderAndSamplesOnlyForRiff) {
    FakeSoundDevice device;
    TempDir dir;
    TWAV_Soubor wav;
    ASSERT_EQ(LoadWav(dir.write("a.wav", WavBytes({}, "abcd")), wav), 0);
    // Plays a copy; wav still holds its samples for the move below.
    PlayWav(wav, false);
    TWAV_Soubor empty;
    PlayWav(empty, false);
    // Handed over, the samples are played as they are and leave the sound.
    PlayWav(std::move(wav), false);
    PlayWav(std::move(empty), false);
    const auto played = device.audio.Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(std::string(played[0].begin(), played[0].end()), WavBytes({}, "abcd"));
    EXPECT_EQ(played[1], played[0]);
    // The moved-from sound is left without samples.
    EXPECT_TRUE(wav.Data.empty());
    EXPECT_FALSE(IsSoundPlaying());
}

TEST(MasterVolume, ThroughTheMixerOrZeroWithoutOne) {
    {
        FakeSoundDevice device(40);
        EXPECT_EQ(MasterVolume(), 40);
        EXPECT_TRUE(SetMasterVolume(75));
        EXPECT_EQ(MasterVolume(), 75);
    }
    // Without a mixer the volume reads 0 and setting it fails.
    FakeSoundDevice none(40, false);
    EXPECT_EQ(MasterVolume(), 0);
    EXPECT_FALSE(SetMasterVolume(100));
}

} // namespace
