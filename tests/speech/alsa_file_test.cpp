// The real ALSA output of a phrase: ALSA's own "file" plugin stands as the default PCM of a player
// process (an ALSA configuration of that process's own), and what ALSA received is compared with
// the phrase the speech object assembled. No sound card is needed.
#include "speech/wavy.h"

#include "tests/speech/wav_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each format builds the same phrase, plays it through a player process whose default PCM is
// ALSA's file plugin, and compares the raw frames ALSA wrote with the phrase's data chunk.
TEST(AlsaFilePlugin, TheDefaultPcmReceivesTheAssembledPhrase) {
    struct Case {
        const char* name;
        WavSpec spec;
    };
    // The first case uses a default-constructed WavSpec; stereo and eightBit change only the
    // fields set here.
    WavSpec stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    WavSpec eightBit;
    eightBit.bits = 8;
    eightBit.rate = 8000;
    const Case cases[] = {{"mono, 16 bits, 22 050 Hz", {}},
                          {"stereo, 16 bits, 44 100 Hz", stereo},
                          {"mono, 8 bits, 8 000 Hz", eightBit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir set;
        WriteSoundSet(set, WordListNames(), c.spec);
        // The phrase is taken from device.audio.Played(), not from a sound card; exactly one entry
        // is expected after EndPhrase.
        FakeSoundDevice device;
        TWavy wavy;
        wavy.Open(set.path(), false, false);
        wavy.BeginPhrase();
        wavy.AddSnippet("_za.snd");
        wavy.SayNumber(25);
        wavy.AddSnippet("_minut.snd");
        wavy.EndPhrase();
        ASSERT_EQ(device.audio.Played().size(), 1u);
        const SoundBytes phrase = device.audio.Played().front();
        const std::optional<PcmFormat> format = ParsePcmFormat(phrase);
        ASSERT_TRUE(format);
        // A non-empty data chunk, so an empty received file cannot pass the comparison.
        ASSERT_GT(format->dataSize, 0u);

        TempDir work;
        const fs::path wav = work / "phrase.wav";
        const fs::path received = work / "received.raw";
        std::ofstream(wav, std::ios::binary)
            .write(reinterpret_cast<const char*>(phrase.data()),
                   static_cast<std::streamsize>(phrase.size()));
        fs::create_directories(work / "config" / "alsa");
        // The "!" replaces the default PCM; type file writes every frame passing through into
        // received.raw; format raw writes no header; the null slave throws the sound away.
        std::ofstream(work / "config" / "alsa" / "asoundrc")
            << "pcm.!default {\n    type file\n    slave.pcm \"null\"\n    file \""
            << received.string() << "\"\n    format \"raw\"\n}\n";

        QProcess player;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((work / "config").string()));
        // HOME is moved into the work folder too, so a ~/.asoundrc of whoever runs the test is not
        // found.
        environment.insert("HOME", QString::fromStdString(work.path().string()));
        player.setProcessEnvironment(environment);
        player.start(HL_ALSA_FILE_PLAYER, {QString::fromStdString(wav.string())});
        // A player still running after 60 s fails the case instead of hanging.
        ASSERT_TRUE(player.waitForFinished(60000));
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();

        // Only the bytes of the data chunk, since the raw file holds frames without any header.
        const std::string samples(phrase.begin() + static_cast<long>(format->dataOffset),
                                  phrase.begin() +
                                      static_cast<long>(format->dataOffset + format->dataSize));
        const std::string got = ReadBytes(received);
        EXPECT_EQ(got.size(), samples.size());
        // EXPECT_TRUE, not EXPECT_EQ, so a mismatch does not print both long byte strings; the
        // size check above reports a length difference on its own.
        EXPECT_TRUE(got == samples) << "ALSA received other frames than the phrase holds";
    }
}

} // namespace
