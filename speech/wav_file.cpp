#include "speech/wav_file.h"

#include "common/text_file.h"
#include "platform/audio.h"
#include "platform/mixer.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace {

std::uint32_t Get32(const std::array<std::uint8_t, 44>& h, std::size_t at) {
    return static_cast<std::uint32_t>(h[at]) | static_cast<std::uint32_t>(h[at + 1]) << 8 |
           static_cast<std::uint32_t>(h[at + 2]) << 16 |
           static_cast<std::uint32_t>(h[at + 3]) << 24;
}

std::uint16_t Get16(const std::array<std::uint8_t, 44>& h, std::size_t at) {
    return static_cast<std::uint16_t>(h[at] | h[at + 1] << 8);
}

void Put32(std::array<std::uint8_t, 44>& h, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool IdIs(const std::array<std::uint8_t, 44>& h, std::size_t at, const char* id) {
    return std::memcmp(h.data() + at, id, 4) == 0;
}

// Rounds halves to even, as everywhere in the program.
long long RoundEven(double value) {
    return std::llrint(std::nearbyint(value));
}

std::uint8_t SilenceByte(const TWAV_Soubor& wav) {
    return wav.BitsPerSample() == 8 ? 0x80 : 0x00;
}

// The format checks: what the samples and their silence rely on. All products in 64 bits, so
// that no claimed rate or channel count can wrap around into a plausible size.
int CheckFormat(const TWAV_Soubor& wav) {
    const auto& h = wav.Header;
    if (wav.Channels() == 0) return wavNoChannels;
    if (wav.SampleRate() == 0) return wavBadRate;
    if (wav.BitsPerSample() != 8 && wav.BitsPerSample() != 16) return wavBadBits;
    // Only plain PCM within the bounds of real recordings can be joined byte for byte.
    const std::uint64_t blockAlign = std::uint64_t{wav.Channels()} * (wav.BitsPerSample() / 8u);
    if (wav.Channels() > kMaxWavChannels || wav.SampleRate() > kMaxWavSampleRate ||
        Get32(h, 16) != 16 || Get16(h, 20) != 1 || Get16(h, 32) != blockAlign ||
        wav.ByteRate() != std::uint64_t{wav.SampleRate()} * blockAlign)
        return wavOther;
    return wavOk;
}

// The header checks that have a code of their own, then the ones the samples rely on.
int CheckHeader(const TWAV_Soubor& wav) {
    const auto& h = wav.Header;
    if (!IdIs(h, 0, "RIFF")) return wavNoRiff;
    if (!IdIs(h, 8, "WAVE")) return wavNoWave;
    if (!IdIs(h, 12, "fmt ")) return wavNoFmt;
    const int format = CheckFormat(wav);
    if (format != wavOk) return format;
    // The samples must follow the header directly.
    return IdIs(h, 36, "data") ? wavOk : wavOther;
}

// Bytes of one sample frame; 0 for a format that cannot be used.
std::uint64_t BlockBytes(const TWAV_Soubor& wav) {
    if (CheckFormat(wav) != wavOk) return 0;
    return std::uint64_t{wav.Channels()} * (wav.BitsPerSample() / 8u);
}

// Bytes of `frames` sample frames.
std::uint64_t FrameBytes(const TWAV_Soubor& wav, long long frames) {
    if (frames <= 0) return 0;
    return static_cast<std::uint64_t>(frames) * BlockBytes(wav);
}

// Whether `added` more sample bytes still fit the header's 32-bit sizes.
bool SizesHold(const TWAV_Soubor& wav, std::uint64_t added) {
    return std::uint64_t{wav.RiffSize()} + added <= std::numeric_limits<std::uint32_t>::max() &&
           std::uint64_t{wav.DataSize()} + added <= std::numeric_limits<std::uint32_t>::max();
}

// Reads `file` (a regular file of limited size, opened without waiting) and takes its header into
// `wav`; `read` keeps the file's bytes for the samples.
int ReadFile(const std::filesystem::path& file, TWAV_Soubor& wav, TFileBytes& read) {
    wav.Duration = 0;
    wav.FileSize = 0;
    read = ReadRegularFile(file, kMaxSnippetBytes);
    if (read.code == 1) return wavMissing;
    // A folder, a FIFO, a device or an oversized file is refused unread.
    if (read.code == 2 || read.code == 4) return wavCannotOpen;
    if (read.bytes.size() < wav.Header.size()) return wavShort;
    std::memcpy(wav.Header.data(), read.bytes.data(), wav.Header.size());
    const int code = CheckHeader(wav);
    if (code != wavOk) return code;
    wav.Duration = static_cast<double>(wav.DataSize()) / wav.ByteRate();
    wav.FileSize = static_cast<std::int32_t>(wav.RiffSize() + 8u);
    return wavOk;
}

void AddSilenceBytes(TWAV_Soubor& wav, std::uint64_t bytes) {
    wav.Data.insert(wav.Data.end(), bytes, SilenceByte(wav));
}

} // namespace

std::uint32_t TWAV_Soubor::RiffSize() const {
    return Get32(Header, 4);
}
std::uint32_t TWAV_Soubor::DataSize() const {
    return Get32(Header, 40);
}
std::uint16_t TWAV_Soubor::Channels() const {
    return Get16(Header, 22);
}
std::uint32_t TWAV_Soubor::SampleRate() const {
    return Get32(Header, 24);
}
std::uint32_t TWAV_Soubor::ByteRate() const {
    return Get32(Header, 28);
}
std::uint16_t TWAV_Soubor::BitsPerSample() const {
    return Get16(Header, 34);
}
void TWAV_Soubor::SetRiffSize(std::uint32_t value) {
    Put32(Header, 4, value);
}
void TWAV_Soubor::SetDataSize(std::uint32_t value) {
    Put32(Header, 40, value);
}

int ReadWavHeader(const std::filesystem::path& file, TWAV_Soubor& wav) {
    try {
        TFileBytes read;
        return ReadFile(file, wav, read);
    } catch (...) {
        wav.Duration = 0;
        wav.FileSize = 0;
        return wavOther;
    }
}

int LoadWav(const std::filesystem::path& file, TWAV_Soubor& wav) {
    wav.Data.clear();
    try {
        TFileBytes read;
        const int code = ReadFile(file, wav, read);
        if (code != wavOk) return code;
        // A part of a frame would shift every sample joined after it into noise.
        if (wav.DataSize() % BlockBytes(wav) != 0) return wavOther;
        // A size claiming more than the file holds fails, and nothing is kept.
        const std::uint64_t wanted = wav.DataSize();
        if (read.code != 0 || wanted > read.bytes.size() - wav.Header.size()) return wavReadFailed;
        const auto samples = read.bytes.begin() + static_cast<std::ptrdiff_t>(wav.Header.size());
        wav.Data.assign(samples, samples + static_cast<std::ptrdiff_t>(wanted));
        return wavOk;
    } catch (...) {
        wav.Data.clear();
        return wavReadFailed;
    }
}

int AppendWav(const TWAV_Soubor& source, TWAV_Soubor& target) {
    for (std::size_t i = 0; i < source.Header.size(); ++i) {
        const bool sizeField = (i >= 4 && i < 8) || i >= 40;
        if (!sizeField && source.Header[i] != target.Header[i]) return 1;
    }
    const std::uint32_t added = source.DataSize();
    if (!SizesHold(target, added)) return 1;
    target.SetRiffSize(target.RiffSize() + added);
    target.SetDataSize(target.DataSize() + added);
    target.Duration += source.Duration;
    // Sizes wrap like the 32-bit header fields they mirror, whatever a broken file claims.
    target.FileSize = static_cast<std::int32_t>(static_cast<std::uint32_t>(target.FileSize) +
                                                static_cast<std::uint32_t>(source.FileSize) - 44u);
    target.Data.insert(target.Data.end(), source.Data.begin(), source.Data.end());
    return 0;
}

void AppendSilence(TWAV_Soubor& wav, double seconds) {
    // A pause longer than an hour (or not a number) is a caller's mistake, not a pause.
    if (!(seconds > 0 && seconds <= 3600)) return;
    const std::uint64_t bytes = FrameBytes(wav, RoundEven(wav.SampleRate() * seconds));
    if (!SizesHold(wav, bytes)) return;
    AddSilenceBytes(wav, bytes);
    const auto added = static_cast<std::uint32_t>(bytes);
    wav.SetRiffSize(wav.RiffSize() + added);
    wav.SetDataSize(wav.DataSize() + added);
    wav.FileSize = static_cast<std::int32_t>(static_cast<std::uint32_t>(wav.FileSize) + added);
    wav.Duration += seconds;
}

void MakeSilence(TWAV_Soubor& target, const TWAV_Soubor& model) {
    target.Header = model.Header;
    // A format that cannot be used gets no samples at all, whatever it claims.
    const std::uint64_t bytes = FrameBytes(target, RoundEven(target.SampleRate() * 0.1));
    const auto b = static_cast<std::uint32_t>(bytes);
    target.SetRiffSize(b + 36);
    target.SetDataSize(b);
    target.FileSize = static_cast<std::int32_t>(b + 44);
    target.Duration += 0.1;
    target.Data.clear();
    AddSilenceBytes(target, bytes);
}

void ClearData(TWAV_Soubor& wav) {
    wav.Data.clear();
    wav.Data.shrink_to_fit();
}

namespace {

// The words for `count` (1…19) of a scale word: `single` alone for one, `twoWord` and `twoScale`
// for two, the count and `few` for three and four, the count and `many` from five on.
void AddScale(std::vector<std::string>& names, long long count, const char* single,
              const char* twoWord, const char* twoScale, const char* few, const char* many) {
    if (count == 1) {
        names.emplace_back(single);
    } else if (count == 2) {
        names.emplace_back(twoWord);
        names.emplace_back(twoScale);
    } else {
        names.push_back(std::to_string(count) + ".wav");
        names.emplace_back(count <= 4 ? few : many);
    }
}

} // namespace

std::vector<std::string> NumberSnippets(int number, int form) {
    std::vector<std::string> names;
    if (number < 0) names.emplace_back("minus.wav");
    long long m = std::llabs(static_cast<long long>(number));
    if (m == 0) {
        names.emplace_back("0.wav");
        return names;
    }
    if (m >= 1000 && m < 20000) {
        AddScale(names, m / 1000, "1000.wav", "2a.wav", "1000a.wav", "1000a.wav", "1000.wav");
        m %= 1000;
    }
    if (m >= 100 && m < 1000) {
        AddScale(names, m / 100, "100.wav", "2.wav", "100c.wav", "100a.wav", "100b.wav");
        m %= 100;
    }
    if (m > 20 && m < 100) {
        names.push_back(std::to_string(m / 10 * 10) + ".wav");
        m %= 10;
    }
    if (m == 1) {
        static const char* const ones[] = {"1.wav", "1b.wav", "1.wav", "1a.wav"};
        names.emplace_back(ones[form >= 0 && form <= 3 ? form : 0]);
    } else if (m == 2) {
        static const char* const twos[] = {"2a.wav", "2a.wav", "2.wav", "2.wav"};
        names.emplace_back(twos[form >= 0 && form <= 3 ? form : 0]);
    } else if (m >= 3 && m <= 20) {
        names.push_back(std::to_string(m) + ".wav");
    }
    return names;
}

void SayNumberWav(int number, int form, TWAV_Soubor& target, const std::filesystem::path& folder,
                  std::vector<std::string>* spoken) {
    if (ReadWavHeader(folder / "0.wav", target) != wavOk) return;
    MakeSilence(target, target);
    TWAV_Soubor snippet;
    for (const auto& name : NumberSnippets(number, form)) {
        const bool joined =
            LoadWav(folder / name, snippet) == wavOk && AppendWav(snippet, target) == 0;
        if (spoken) spoken->push_back(joined ? name : "!" + name);
    }
}

namespace {

// Hands the header and samples in one block to the playback, which owns it from here and frees
// it when the play ends.
void PlayBlock(SoundBytes block, bool async) {
    Audio().Play(std::move(block), !async);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

} // namespace

void PlayWav(const TWAV_Soubor& wav, bool async) {
    if (!IdIs(wav.Header, 0, "RIFF")) return;
    SoundBytes block;
    block.reserve(wav.Header.size() + wav.Data.size());
    block.insert(block.end(), wav.Header.begin(), wav.Header.end());
    block.insert(block.end(), wav.Data.begin(), wav.Data.end());
    PlayBlock(std::move(block), async);
}

void PlayWav(TWAV_Soubor&& wav, bool async) {
    if (!IdIs(wav.Header, 0, "RIFF")) return;
    // The header goes in front of the samples in their own storage (moved along within its
    // room when it has some, as a phrase's storage grown piece by piece mostly has).
    SoundBytes block = std::move(wav.Data);
    wav.Data.clear();
    block.insert(block.begin(), wav.Header.begin(), wav.Header.end());
    PlayBlock(std::move(block), async);
}

bool IsSoundPlaying() {
    return Audio().IsPlaying();
}

std::optional<int> ReadMasterVolume() {
    return Mixer().Volume();
}

int MasterVolume() {
    return ReadMasterVolume().value_or(0);
}

bool SetMasterVolume(int percent) {
    return Mixer().SetVolume(percent);
}
