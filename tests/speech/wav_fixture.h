#pragma once
// Small WAV files made inside the tests, sound sets of such files, and a recording sound output
// with a fake mixer installed for the length of a test.

#include "platform/audio.h"
#include "platform/mixer.h"
#include "speech/wav_file.h"
#include "tests/support/temp_dir.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct WavSpec {
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::uint16_t format = 1;
    std::uint32_t fmtSize = 16;
    std::string dataId = "data";
    // The data size written in the header; -1: the real size.
    long long claimedSize = -1;
};

// A canonical WAV file image with `data` as its samples.
std::string WavBytes(const WavSpec& spec, std::string_view data);
// The samples a test snippet of the set carries: its own name, padded to whole frames.
std::string SnippetData(std::string_view name, const WavSpec& spec = {});
// Writes one snippet file per name (plus "0.wav") into the folder, each carrying its own name.
void WriteSoundSet(const TempDir& dir, const std::vector<std::string>& names,
                   const WavSpec& spec = {});
// Files that must be refused unread in place of a snippet: a FIFO without a writer, a link to an
// endless device, a (sparse) file with a good header above the snippet limit.
enum class Refused { Fifo, Device, Oversized };
std::filesystem::path WriteRefused(const TempDir& dir, const std::string& name, Refused kind,
                                   const WavSpec& spec = {});
// The file names of the word list of the default sound set.
std::vector<std::string> WordListNames();

// The samples of a 16-bit mono sound.
std::vector<int> Samples16(const TWAV_Soubor& wav);
// Silence: samples below -40 dBFS.
inline constexpr int kSilent = 328;
// The RMS level in dBFS of the 20 ms stretches of 16-bit samples that reach -40 dBFS; -100 for
// silence.
double SoundingLevel(const std::vector<int>& samples, unsigned rate);

// Routes sound and volume to a recording output and a fake mixer while it lives.
class FakeSoundDevice {
public:
    explicit FakeSoundDevice(int volume = 50, bool mixerPresent = true);
    ~FakeSoundDevice();
    FakeSoundDevice(const FakeSoundDevice&) = delete;
    FakeSoundDevice& operator=(const FakeSoundDevice&) = delete;

    // Notes the master volume at the moment each sound starts.
    class Output : public RecordingAudio {
    public:
        void Play(SoundBytes wav, bool wait) override;
        std::vector<int> volumes;
    };
    Output audio;
    FakeMixer mixer;
};
