/*
 * Builds WAV file images byte by byte for tests, writes sound sets and files that must be refused
 * into a temporary folder, reads the default word list from a tab-separated asset, and measures
 * the loudness of 16-bit samples. FakeSoundDevice registers its recording output and fake mixer as
 * the global backends when made and clears both when destroyed, so it must outlive the code it
 * serves. Its output notes the mixer volume before recording each sound.
 */
#include "tests/speech/wav_fixture.h"

#include "speech/wav_file.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>

namespace {

// Little-endian, low byte first: 0x1234 in 2 bytes gives 0x34, 0x12. Higher bytes are dropped,
// which is how 4-byte fields wrap.
void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

} // namespace

// The canonical 44-byte header; the RIFF size is 36 plus the data size, the 44 bytes less the tag
// and size field.
std::string WavBytes(const WavSpec& spec, std::string_view data) {
    // Bytes per frame: mono 16-bit gives 2.
    const unsigned block = spec.channels * (spec.bits / 8u);
    // A negative claimedSize means the real data size.
    const std::uint64_t size = spec.claimedSize >= 0 ? spec.claimedSize : data.size();
    std::string out = "RIFF";
    Put(out, 36 + size, 4);
    out += "WAVEfmt ";
    Put(out, spec.fmtSize, 4);
    Put(out, spec.format, 2);
    Put(out, spec.channels, 2);
    Put(out, spec.rate, 4);
    // Computed in 64 bits and cut to 4 bytes by Put, so huge values wrap.
    Put(out, std::uint64_t(spec.rate) * block, 4);
    Put(out, block, 2);
    Put(out, spec.bits, 2);
    out += spec.dataId;
    Put(out, size, 4);
    // The data follows whatever size was claimed.
    return out + std::string(data);
}

// Pads the name with '#' to whole frames: "_za.snd" is 7 bytes, so 2-byte frames make it 8.
std::string SnippetData(std::string_view name, const WavSpec& spec) {
    std::string data(name);
    const std::size_t frame = spec.channels * (spec.bits / 8u);
    while (data.size() % frame != 0) data.push_back('#');
    return data;
}

void WriteSoundSet(const TempDir& dir, const std::vector<std::string>& names, const WavSpec& spec) {
    // 0.wav is always written, since it serves as the format template.
    dir.write("0.wav", WavBytes(spec, SnippetData("0.wav", spec)));
    for (const auto& name : names) dir.write(name, WavBytes(spec, SnippetData(name, spec)));
}

std::filesystem::path WriteRefused(const TempDir& dir, const std::string& name, Refused kind,
                                   const WavSpec& spec) {
    const auto file = dir / name;
    switch (kind) {
    case Refused::Fifo:
        // A FIFO with no writer; failure throws.
        if (::mkfifo(file.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
        break;
    case Refused::Device:
        // A link to a device that never ends.
        std::filesystem::create_symlink("/dev/zero", file);
        break;
    case Refused::Oversized:
        dir.write(name, WavBytes(spec, SnippetData(name, spec)));
        // A good header, then extended to one byte past kMaxSnippetBytes; the added bytes read as
        // zeros.
        std::filesystem::resize_file(file, kMaxSnippetBytes + 1);
        break;
    }
    return file;
}

std::vector<std::string> WordListNames() {
    // Missing file: the loop reads nothing and the list is empty.
    std::ifstream in(TestDataDir().parent_path() / "assets" / "soundset.tsv");
    std::vector<std::string> names;
    std::string line;
    std::getline(in, line); // the column titles
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        // The name is the text before the first tab; lines with no tab or a leading tab are
        // skipped.
        if (tab != std::string::npos && tab > 0) names.push_back(line.substr(0, tab));
    }
    return names;
}

std::vector<int> Samples16(const TWAV_Soubor& wav) {
    std::vector<int> samples(wav.Data.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(wav.Data[2 * i] | wav.Data[2 * i + 1] << 8);
    return samples;
}

double SoundingLevel(const std::vector<int>& samples, unsigned rate) {
    // 20 ms: 441 samples at 22050 Hz; a rate below 50 gives 0, so the loop never runs and the
    // result is -100.
    const std::size_t block = rate / 50;
    double energy = 0;
    std::size_t counted = 0;
    for (std::size_t at = 0; block && at + block <= samples.size(); at += block) {
        double sum = 0;
        for (std::size_t i = at; i < at + block; ++i) sum += double(samples[i]) * samples[i];
        // Blocks quieter than kSilent RMS are left out of the level, as is a partial block at the
        // end.
        if (std::sqrt(sum / block) < kSilent) continue;
        energy += sum;
        counted += block;
    }
    // RMS of the counted blocks against full scale 32768, so full scale is 0 dB.
    return counted ? 20 * std::log10(std::sqrt(energy / counted) / 32768) : -100;
}

FakeSoundDevice::FakeSoundDevice(int volume, bool mixerPresent) : mixer(volume, mixerPresent) {
    SetAudioBackend(&audio);
    SetMixerBackend(&mixer);
}

FakeSoundDevice::~FakeSoundDevice() {
    SetAudioBackend(nullptr);
    SetMixerBackend(nullptr);
}

void FakeSoundDevice::Output::Play(SoundBytes wav, bool wait) {
    // Records what Mixer().Volume() reports, or -1 when it has no value, before the sound is
    // recorded.
    volumes.push_back(Mixer().Volume().value_or(-1));
    RecordingAudio::Play(std::move(wav), wait);
}
