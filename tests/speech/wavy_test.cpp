// The speech object: the Czech phrase grammar as snippet sequences, the phrase bytes played, the
// background play with its poll, the volume boost and the transcript line.
#include "speech/wavy.h"

#include "common/datetime.h"
#include "tests/speech/wav_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

// A sound set holding every snippet of the word list, each carrying its own name as samples.
class WavyTest : public ::testing::Test {
protected:
    // Writes every snippet of the word list plus 0.wav. Judging by the cases below, Open's second
    // argument turns on the volume boost and the third background play; both are off here.
    void SetUp() override {
        WriteSoundSet(set, WordListNames());
        wavy.Open(set.path(), false, false);
    }
    // Returns the clock to real time after tests that fixed it.
    void TearDown() override { SetClock(std::nullopt); }

    // Items are snippet names, with "!" for ones left out and "pause:N" for silences.
    std::string Said() const {
        std::string joined;
        for (const auto& item : wavy.Items()) joined += (joined.empty() ? "" : " ") + item;
        return joined;
    }
    // Runs the event loop until `done` or 5 s.
    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        // Events are processed in 20 ms slices so background play can be polled; after a timeout
        // done() is false again.
        while (!done() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    TempDir set;
    // Declared before wavy, so it is destroyed after it and the backends outlive it.
    FakeSoundDevice device{40};
    TWavy wavy;
};

TEST_F(WavyTest, PhraseGrammar) {
    // The fraction is the time of day: 18:00 on the Friday, 6:00 on the Monday; the asserts pin
    // the weekdays the cases rely on.
    const TDateTime friday = EncodeDate(2026, 12, 11) + 0.75;
    const TDateTime monday = EncodeDate(2026, 12, 14) + 0.25;
    ASSERT_EQ(DayOfWeekIso(friday), 5);
    ASSERT_EQ(DayOfWeekIso(monday), 1);
    const struct {
        const char* name;
        TDateTime today;
        std::function<void(TWavy&)> say;
        const char* items;
    } cases[] = {
        {"14:05", monday, [](TWavy& w) { w.SayTime(14, 5, true); },
         "14.wav _hodin.snd 0.wav 5.wav _minut.snd"},
        {"21:00", monday, [](TWavy& w) { w.SayTime(21, 0, false); }, "20.wav 1.wav _hodina.snd"},
        {"22:00 with minutes", monday, [](TWavy& w) { w.SayTime(22, 0, true); },
         "20.wav 2.wav _hodiny.snd 0.wav 0.wav _minut.snd"},
        {"2:32", monday, [](TWavy& w) { w.SayTime(2, 32, false); },
         "2.wav _hodiny.snd 30.wav 2.wav _minuty.snd"},
        {"1 crown", monday, [](TWavy& w) { w.SayCrowns(1); }, "1.wav _koruna.snd"},
        {"1000 crowns", monday, [](TWavy& w) { w.SayCrowns(1000); }, "1000.wav _korun.snd"},
        {"2002 plain", monday, [](TWavy& w) { w.SayNumber(2002); }, "2a.wav 1000a.wav 2a.wav"},
        {"21 neuter", monday, [](TWavy& w) { w.SayNumberForm(21, 3); }, "20.wav 1a.wav"},
        {"tomorrow on a Friday", friday, [](TWavy& w) { w.SayDayOffset(1); },
         "_zitra.snd pause:0.5 _to_je.snd _v_sobotu.snd"},
        {"today", friday, [](TWavy& w) { w.SayDayOffset(0); },
         "_dnes.snd pause:0.5 _to_je.snd _v_patek.snd"},
        {"in 3 days", monday, [](TWavy& w) { w.SayDayOffset(3); }, "_ve_ctvrtek.snd"},
        {"in 9 days on a Monday", monday, [](TWavy& w) { w.SayDayOffset(9); },
         "_za.snd 9.wav _dnu.snd pause:0.5 _ve_stredu.snd"},
        {"yesterday", monday, [](TWavy& w) { w.SayDayOffset(-1); }, ""},
        {"date in 2 days", monday + 0.5,
         [&](TWavy& w) { w.SayDayOfDate(EncodeDate(2026, 12, 16) + 0.1); },
         "_pozitri.snd pause:0.5 _to_je.snd _ve_stredu.snd"},
        {"missing snippet", monday,
         [](TWavy& w) {
             // A missing snippet is kept in the items with "!", and the pause after it still
             // counts.
             w.AddSnippet("_neni.snd");
             w.AddPause(1.25);
         },
         "!_neni.snd pause:1.25"},
    };
    // The clock is fixed per case, and BeginPhrase starts a new list, so Said shows only this
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetClock(c.today);
        wavy.BeginPhrase();
        c.say(wavy);
        EXPECT_EQ(Said(), c.items);
    }
}

// From the table: 1 gives 1, 2 to 4 give 2, anything else 0, by the last two digits (11, 12, 111
// give 0; 21 gives 1; 1002 gives 2); negatives count by magnitude.
TEST_F(WavyTest, PluralCategory) {
    const int cases[][2] = {{1, 1},  {4, 2},   {11, 0}, {12, 0}, {21, 1},  {22, 2},
                            {25, 0}, {111, 0}, {0, 0},  {-3, 2}, {-11, 0}, {1002, 2}};
    for (const auto& [n, category] : cases) EXPECT_EQ(TWavy::PluralCategory(n), category) << n;
}

TEST_F(WavyTest, PlayedPhraseIsHeaderAndSnippetsWithSilences) {
    wavy.BeginPhrase();
    wavy.AddSnippet("_za.snd");
    wavy.SayNumber(5);
    // This snippet is not in the set, so it adds nothing.
    wavy.AddSnippet("_chybi.snd");
    wavy.EndPhrase();

    const auto played = device.audio.Played();
    ASSERT_EQ(played.size(), 1u);
    // 4410 zero bytes are 0.1 s at 22050 Hz mono 16-bit.
    const std::string tenth(4410, '\0');
    // 0.2 s of silence at the start, the snippet, a tenth before the number, 0.5 s, then the
    // closing konec.wav.
    const std::string samples = tenth + tenth + SnippetData("_za.snd") + tenth +
                                SnippetData("5.wav") + std::string(22050, '\0') +
                                SnippetData("konec.wav");
    WavSpec spec;
    // The header carries the real size of these samples.
    spec.claimedSize = static_cast<long long>(samples.size());
    EXPECT_EQ(std::string(played[0].begin(), played[0].end()), WavBytes(spec, samples));
    // Lists only snippets that were played; the missing one is absent.
    EXPECT_EQ(wavy.Snippets(), (std::vector<std::string>{"_za.snd", "5.wav", "konec.wav"}));
    EXPECT_TRUE(wavy.Phrase().Data.empty()); // released after a waiting play
}

TEST_F(WavyTest, WithoutFormatTemplateNothingIsPlayed) {
    std::filesystem::remove(set / "0.wav");
    // Stderr is captured to show the missing template prints no notice.
    testing::internal::CaptureStderr();
    wavy.BeginPhrase();
    wavy.SayTime(10, 0, false);
    wavy.EndPhrase();
    EXPECT_TRUE(device.audio.Played().empty());
    // A set that is not there is silent without a word.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A template that is there but cannot be used: silence, the volume left alone, one Czech notice.
TEST(Wavy, UnusableTemplateIsSilentAndToldOnce) {
    // With 8-bit samples the wrapped byte rate matches the block size, so only the limits refuse
    // it.
    WavSpec absurd;
    absurd.channels = 65535, absurd.rate = 4294967295u, absurd.bits = 8;
    WavSpec deep;
    deep.bits = 24;
    const struct {
        const char* name;
        std::function<void(const TempDir&)> make;
        // The code ReadWavHeader gives for that template, as text inside the notice.
        const char* code;
    } cases[] = {
        {"65535 channels at 4294967295 Hz",
         [&](const TempDir& d) { d.write("0.wav", WavBytes(absurd, "")); }, "100"},
        {"24-bit", [&](const TempDir& d) { d.write("0.wav", WavBytes(deep, "abc")); }, "9"},
        {"fifo", [](const TempDir& d) { WriteRefused(d, "0.wav", Refused::Fifo); }, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir set;
        WriteSoundSet(set, {"_hodin.snd", "10.wav", "konec.wav"});
        // The good template is removed so the case can put its unusable one in place.
        std::filesystem::remove(set / "0.wav");
        c.make(set);
        FakeSoundDevice device(40);
        TWavy wavy;
        wavy.Open(set.path(), true, false);
        // The transcript is turned on, yet the expected output below has no phrase line, only the
        // notice.
        setenv("HLASOVNIK_TRANSCRIPT", "1", 1);
        testing::internal::CaptureStderr();
        // Two phrases, but the notice is expected once.
        for (int phrase = 0; phrase < 2; ++phrase) {
            wavy.BeginPhrase();
            wavy.SayTime(10, 0, false);
            wavy.EndPhrase();
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        unsetenv("HLASOVNIK_TRANSCRIPT");
        EXPECT_TRUE(device.audio.Played().empty());
        // The mixer is never set, so the boost does not touch the volume.
        EXPECT_EQ(device.mixer.sets(), 0);
        EXPECT_EQ(errors, "Zvuková sada " + set.path().string() +
                              " je nepoužitelná: soubor 0.wav nelze přečíst jako zvuk PCM WAV (8 "
                              "nebo 16 bitů, nejvýše 8 kanálů a 384 kHz), chyba " +
                              c.code + ". Hlasovník bude mlčet.\n");
    }
}

TEST_F(WavyTest, RefusedSnippetsAreLeftOutLikeMissingOnes) {
    // 16-bit samples: three bytes would shift everything after them by half a sample.
    set.write("_za.snd", WavBytes({}, "abc"));
    std::filesystem::remove(set / "_dnes.snd");
    std::filesystem::remove(set / "_zitra.snd");
    // These were removed first, since a FIFO or link cannot be made over an existing file.
    WriteRefused(set, "_dnes.snd", Refused::Fifo);
    WriteRefused(set, "_zitra.snd", Refused::Oversized);
    wavy.BeginPhrase();
    for (const char* name : {"_za.snd", "_dnes.snd", "_zitra.snd", "_to_je.snd"})
        wavy.AddSnippet(name);
    wavy.EndPhrase();
    // All three refused snippets are marked like missing ones; EndPhrase adds the 0.5 s pause and
    // konec.wav.
    EXPECT_EQ(Said(), "!_za.snd !_dnes.snd !_zitra.snd _to_je.snd pause:0.5 konec.wav");
    const auto played = device.audio.Played();
    ASSERT_EQ(played.size(), 1u);
    const std::string tenth(4410, '\0');
    // Only _to_je.snd and konec.wav give samples; the 3-byte one adds none.
    const std::string samples = tenth + tenth + SnippetData("_to_je.snd") +
                                std::string(22050, '\0') + SnippetData("konec.wav");
    WavSpec spec;
    spec.claimedSize = static_cast<long long>(samples.size());
    EXPECT_EQ(std::string(played[0].begin(), played[0].end()), WavBytes(spec, samples));
}

TEST_F(WavyTest, BackgroundPlayIsPolledUntilItEndsAndThenReleased) {
    wavy.Open(set.path(), true, true);
    wavy.BeginPhrase();
    wavy.AddPause(0.3);
    const auto started = std::chrono::steady_clock::now();
    wavy.EndPhrase();
    // 0.2 s start, 0.3 s, 0.5 s before the end signal: about a second of sound.
    EXPECT_TRUE(wavy.IsPlaying());
    EXPECT_TRUE(wavy.Polling());
    EXPECT_TRUE(device.audio.HoldsSound());
    // Boosted to full volume while the phrase plays; back to 40 after.
    EXPECT_EQ(device.mixer.percent(), 100);
    // The playback holds the samples; the phrase keeps no second copy of them.
    EXPECT_TRUE(wavy.Phrase().Data.empty());

    // Fails if polling does not stop within 5 s.
    ASSERT_TRUE(WaitFor([&] { return !wavy.Polling(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    EXPECT_FALSE(wavy.IsPlaying());
    EXPECT_FALSE(device.audio.HoldsSound());
    EXPECT_TRUE(wavy.Phrase().Data.empty());
    EXPECT_EQ(device.mixer.percent(), 40);
}

// A phrase begun while the last one still plays must survive the poll that releases the last one.
TEST_F(WavyTest, PhraseCollectedWhileTheLastOneEndsIsKept) {
    wavy.Open(set.path(), false, true);
    wavy.BeginPhrase();
    wavy.EndPhrase();
    wavy.BeginPhrase();
    wavy.AddSnippet("_za.snd");
    ASSERT_TRUE(WaitFor([&] { return !wavy.Polling(); }));
    wavy.EndPhrase();
    const auto played = device.audio.Played();
    ASSERT_EQ(played.size(), 2u);
    const std::string tenth(4410, '\0');
    const std::string samples = tenth + tenth + SnippetData("_za.snd") + std::string(22050, '\0') +
                                SnippetData("konec.wav");
    WavSpec spec;
    spec.claimedSize = static_cast<long long>(samples.size());
    // The second play holds exactly the phrase collected during the first.
    EXPECT_EQ(std::string(played[1].begin(), played[1].end()), WavBytes(spec, samples));
}

TEST_F(WavyTest, BoostPlaysAtFullVolumeAndRestoresIt) {
    wavy.Open(set.path(), true, false);
    wavy.BeginPhrase();
    wavy.EndPhrase();
    // The one sound started at 100; a waiting play is done on return, so the volume is back at 40.
    EXPECT_EQ(device.audio.volumes, std::vector<int>{100});
    EXPECT_EQ(device.mixer.percent(), 40);
    EXPECT_EQ(wavy.SavedVolume(), 40);

    // A phrase started while a boosted one still plays keeps the volume from before the first.
    wavy.Open(set.path(), true, true);
    wavy.BeginPhrase();
    wavy.EndPhrase();
    wavy.BeginPhrase();
    wavy.EndPhrase();
    // After both phrases end, the volume is the 40 from before the first.
    ASSERT_TRUE(WaitFor([&] { return !wavy.Polling(); }));
    EXPECT_EQ(device.mixer.percent(), 40);

    // A volume the user changed while speaking stays.
    wavy.BeginPhrase();
    wavy.EndPhrase();
    // Changed while the boosted phrase is still playing.
    device.mixer.SetVolume(70);
    ASSERT_TRUE(WaitFor([&] { return !wavy.Polling(); }));
    EXPECT_EQ(device.mixer.percent(), 70);

    // A muted speaker is boosted for the phrase and muted again after it.
    device.mixer.SetVolume(0);
    // Not in the background, so the checks below see the state after play.
    wavy.Open(set.path(), true, false);
    wavy.BeginPhrase();
    wavy.EndPhrase();
    EXPECT_EQ(device.audio.volumes.back(), 100);
    EXPECT_EQ(device.mixer.percent(), 0);
}

// A mixer whose first `failures` reads fail (a busy or just plugged-in device); setting works.
class FlakyMixer : public FakeMixer {
public:
    FlakyMixer(int percent, int failures) : FakeMixer(percent), failures_(failures) {}
    // Each read fails while failures remain, counting down; later reads give the stored volume.
    std::optional<int> Volume() override {
        if (failures_ > 0) {
            --failures_;
            return std::nullopt;
        }
        return FakeMixer::Volume();
    }

private:
    // Reads still to fail.
    int failures_;
};

TEST(Wavy, BoostNeedsAVolumeThatWasRead) {
    TempDir set;
    WriteSoundSet(set, {"konec.wav"});
    // Reads failing only before the phrase, and failing throughout.
    for (const int failures : {1, 1000}) {
        SCOPED_TRACE(failures);
        FakeSoundDevice device;
        FlakyMixer mixer(40, failures);
        // Replaces the device's mixer with the flaky one.
        SetMixerBackend(&mixer);
        TWavy wavy;
        wavy.Open(set.path(), true, false);
        wavy.BeginPhrase();
        wavy.EndPhrase();
        // The sound is played even though the boost is skipped.
        EXPECT_EQ(device.audio.Played().size(), 1u);
        // Never muted, never left at full volume: the speaker stays as the user set it.
        EXPECT_EQ(mixer.percent(), 40);
    }
}

TEST(Wavy, WithoutMixerTheBoostDoesNothing) {
    TempDir set;
    WriteSoundSet(set, {"konec.wav"});
    FakeSoundDevice noMixer(0, false);
    TWavy wavy;
    wavy.Open(set.path(), true, false);
    wavy.BeginPhrase();
    wavy.EndPhrase();
    // Without a mixer the phrase still plays.
    EXPECT_EQ(noMixer.audio.Played().size(), 1u);
    EXPECT_EQ(noMixer.mixer.sets(), 0);
    // No volume was read, so none is saved.
    EXPECT_EQ(wavy.SavedVolume(), 0);
}

TEST_F(WavyTest, TranscriptLineOnStandardError) {
    setenv("HLASOVNIK_TRANSCRIPT", "1", 1);
    wavy.BeginPhrase();
    wavy.SayTime(14, 5, false);
    wavy.AddSnippet("_neni.snd");
    testing::internal::CaptureStderr();
    // The line is printed when the phrase ends, so capture starts here.
    wavy.EndPhrase();
    const std::string line = testing::internal::GetCapturedStderr();
    unsetenv("HLASOVNIK_TRANSCRIPT");
    // "phrase: " and the items as Said joins them.
    EXPECT_EQ(line, "phrase: 14.wav _hodin.snd 0.wav 5.wav _minut.snd !_neni.snd pause:0.5 "
                    "konec.wav\n");

    testing::internal::CaptureStderr();
    wavy.BeginPhrase();
    wavy.EndPhrase();
    // With the variable unset again, nothing is printed.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
