// Sound output: the WAV format read for playing, the recording output the tests use, and the ALSA
// output on a machine without a sound card and on ALSA's "null" device.
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

SoundBytes Wav(unsigned channels, unsigned rate, unsigned bits, std::size_t bytes,
               const char* data = "data", unsigned format = 1) {
    SoundBytes out;
    auto put = [&out](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto id = [&out](const char* s) { out.insert(out.end(), s, s + 4); };
    const unsigned block = channels * bits / 8;
    id("RIFF");
    put(static_cast<std::uint32_t>(36 + bytes), 4);
    id("WAVE");
    id("fmt ");
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * block, 4);
    put(block, 2);
    put(bits, 2);
    id(data);
    put(static_cast<std::uint32_t>(bytes), 4);
    out.resize(out.size() + bytes, bits == 8 ? 0x80 : 0);
    return out;
}

TEST(SoundLength, FromTheHeaderAndTheBytesPresent) {
    EXPECT_DOUBLE_EQ(SoundLength(Wav(1, 22050, 16, 44100)).count(), 1.0);
    EXPECT_DOUBLE_EQ(SoundLength(Wav(2, 8000, 8, 4000)).count(), 0.25);
    // A header claiming more samples than follow plays only those present.
    SoundBytes cut = Wav(1, 22050, 16, 44100);
    cut.resize(44 + 4410);
    EXPECT_DOUBLE_EQ(SoundLength(cut).count(), 0.1);
    EXPECT_EQ(SoundLength(Wav(1, 22050, 24, 300)).count(), 0);
    EXPECT_EQ(SoundLength(Wav(1, 22050, 16, 300, "LIST")).count(), 0);
    EXPECT_EQ(SoundLength(Wav(1, 22050, 16, 300, "data", 3)).count(), 0);
    EXPECT_EQ(SoundLength(SoundBytes(20, 'x')).count(), 0);
}

TEST(RecordingAudio, BackgroundPlayLastsItsLengthAndIsThenReleased) {
    RecordingAudio audio;
    const auto started = std::chrono::steady_clock::now();
    audio.Play(Wav(1, 22050, 16, 8820), false); // 0.2 s
    EXPECT_TRUE(audio.IsPlaying());
    EXPECT_TRUE(audio.HoldsSound());
    while (audio.IsPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
    EXPECT_FALSE(audio.HoldsSound());

    // A new play ends the one in progress; a waiting play is over when it returns.
    audio.Play(Wav(1, 22050, 16, 441000), false);
    audio.Play(Wav(1, 22050, 16, 4), true);
    EXPECT_FALSE(audio.IsPlaying());
    EXPECT_FALSE(audio.HoldsSound());
    ASSERT_EQ(audio.Played().size(), 3u);
    EXPECT_EQ(audio.Played()[2], Wav(1, 22050, 16, 4));
}

TEST(AlsaAudio, SilentWithoutADevice) {
    AlsaAudio audio("hw:97,0");
    audio.Play(Wav(1, 22050, 16, 4410), true);
    EXPECT_FALSE(audio.IsPlaying());
    // In the background the device is looked for on the play thread, which gives up at once.
    audio.Play(Wav(1, 22050, 16, 4410), false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio.IsPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(audio.IsPlaying());
    audio.Stop();
}

TEST(AlsaAudio, PlaysStopsAndFreesOnTheNullDevice) {
    AlsaAudio audio("null");
    audio.Play(Wav(1, 22050, 16, 4410), true);
    EXPECT_FALSE(audio.IsPlaying());
    // Background plays: each new one stops the one before; the last is stopped by the owner's
    // end. The sanitizers watch that every sound's bytes are freed.
    audio.Play(Wav(2, 44100, 16, 1764000), false);
    audio.Play(Wav(1, 8000, 8, 80000), false);
    audio.Stop();
    EXPECT_FALSE(audio.IsPlaying());
    audio.Play(Wav(1, 22050, 16, 441000), false);
    audio.Play(Wav(1, 22050, 24, 100), false); // not playable: stops the sound, plays nothing
    EXPECT_FALSE(audio.IsPlaying());
}

TEST(Audio, InstalledBackendTakesEveryPlay) {
    RecordingAudio recording;
    SetAudioBackend(&recording);
    Audio().Play(Wav(1, 22050, 16, 4), true);
    SetAudioBackend(nullptr);
    EXPECT_EQ(recording.Played().size(), 1u);
    EXPECT_NE(&Audio(), &recording);
}

} // namespace
