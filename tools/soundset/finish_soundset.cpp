// The last step of a sound set: every spoken snippet a synthesiser wrote is brought to the set's
// rate as 16-bit mono, to the speech loudness, with the silence around it trimmed, and written as
// a canonical WAV. Tells the loudness spread around the set's median before and after.
//
// Usage: soundset_finish RATE RAW_FOLDER SET_FOLDER
//   RATE 0 takes the rate of the synthesiser's "0.wav".
//        soundset_finish --check SET_FOLDER
//   checks that every sound of the set (*.wav, *.snd) is a canonical PCM WAV in the format of
//   its "0.wav", with exactly the samples its header announces.

#include "speech/sound_shaping.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the whole file; only a hard read error (badbit) fails, and an empty file gives empty bytes
// and true.
bool ReadAll(const fs::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Header first, then the samples; the stream is closed before fail() is checked, so a flush error
// on close also makes the write fail.
bool WriteAll(const fs::path& file, const TWAV_Soubor& wav) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wav.Header.data()),
              static_cast<std::streamsize>(wav.Header.size()));
    out.write(reinterpret_cast<const char*>(wav.Data.data()),
              static_cast<std::streamsize>(wav.Data.size()));
    out.close();
    return !out.fail();
}

// Takes the values by copy because sorting would reorder the caller's vector. An even count
// averages the two middle values: {1, 2, 3, 10} gives 2.5. Needs at least one value; main only
// calls it after every file has added one, and it exits first when there are no files.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// "-3.1 … +4.4 dB" around the median.
std::string Spread(const std::vector<double>& levels) {
    // Levels {-20, -18, -23} have median -20, giving "-3.0 ... +2.0 dB".
    const double median = Median(levels);
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    char text[64];
    std::snprintf(text, sizeof text, "%+.1f ... %+.1f dB", *low - median, *high - median);
    return text;
}

int Check(const fs::path& set) {
    TWAV_Soubor model;
    // 0.wav is the format every other sound is held to; without it nothing can be compared.
    if (LoadWav(set / "0.wav", model) != wavOk) {
        std::fprintf(stderr, "%s: no usable 0.wav\n", set.c_str());
        return 1;
    }
    int faults = 0;
    std::error_code ec;
    // A folder that cannot be listed sets ec, which makes the result 1 even when no fault was
    // counted.
    for (const auto& entry : fs::directory_iterator(set, ec)) {
        const fs::path& file = entry.path();
        // 0.wav is among the checked files too and passes against itself.
        if (file.extension() != ".wav" && file.extension() != ".snd") continue;
        TWAV_Soubor wav;
        const int code = LoadWav(file, wav);
        std::error_code sizeError;
        if (code != wavOk) {
            std::fprintf(stderr, "%s: not a canonical PCM WAV (%d)\n", file.c_str(), code);
            ++faults;
        } else if (!std::equal(wav.Header.begin() + 8, wav.Header.begin() + 40,
                               model.Header.begin() + 8)) {
            std::fprintf(stderr, "%s: other format than 0.wav\n", file.c_str());
            ++faults;
        } else if (fs::file_size(file, sizeError) != 44 + wav.Data.size()) {
            std::fprintf(stderr, "%s: more bytes than its header announces\n", file.c_str());
            ++faults;
        }
    }
    return ec || faults ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    // The check mode takes exactly one folder; any other count falls through to the normal
    // arguments.
    if (argc == 3 && std::string_view(argv[1]) == "--check") return Check(argv[2]);
    unsigned rate = 0;
    // RATE must begin with digits; 0 means take the rate from the synthesiser's 0.wav.
    if (argc != 4 ||
        std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), rate).ec !=
            std::errc()) {
        std::fprintf(stderr, "usage: %s RATE RAW_FOLDER SET_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path raw = argv[2], set = argv[3];
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(raw, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Sorted so snippets are handled in name order, which makes the first failing file the same
    // from one run to the next.
    std::sort(files.begin(), files.end());
    if (ec || files.empty()) {
        std::fprintf(stderr, "%s: no snippets\n", raw.c_str());
        return 1;
    }
    // 0.wav is read from the raw folder here, before any resampling, so its own rate becomes the
    // set's rate.
    if (rate == 0) {
        std::string bytes;
        MonoSound zero;
        if (!ReadAll(raw / "0.wav", bytes) || !DecodeWav(bytes, zero)) {
            std::fprintf(stderr, "%s: no 0.wav to take the rate from\n", raw.c_str());
            return 1;
        }
        rate = zero.rate;
    }
    const TWAV_Soubor model = PcmModel(rate);
    std::vector<double> before, after;
    // The first failing snippet stops the whole run with 1; files already written to the set stay
    // there.
    for (const fs::path& file : files) {
        std::string bytes;
        MonoSound sound;
        if (!ReadAll(file, bytes) || !DecodeWav(bytes, sound)) {
            std::fprintf(stderr, "%s: not a PCM WAV\n", file.c_str());
            return 1;
        }
        sound = Resample(sound, rate);
        // The "before" level is measured after resampling but before MatchLevel changes the
        // loudness.
        const std::optional<double> was = SoundingLevelDb(sound);
        MatchLevel(sound, kSpeechLevelDb);
        TrimSilence(sound);
        TWAV_Soubor wav;
        MonoSound written;
        // Encoding and then decoding back makes the "after" level come from exactly the samples
        // written to disk.
        if (!was || sound.samples.empty() || !EncodeWav(sound, model, wav) ||
            !DecodeWav(wav, written)) {
            std::fprintf(stderr, "%s: nothing was spoken\n", file.c_str());
            return 1;
        }
        // Written under its raw file name into the set folder, replacing any earlier file of that
        // name.
        if (!WriteAll(set / file.filename(), wav)) {
            std::fprintf(stderr, "%s: cannot be written\n", (set / file.filename()).c_str());
            return 1;
        }
        before.push_back(*was);
        // -100 dB is used when the written sound gives no level.
        after.push_back(SoundingLevelDb(written).value_or(-100));
    }
    std::printf("%zu spoken snippets at %u Hz; loudness around the median before %s, after %s\n",
                files.size(), rate, Spread(before).c_str(), Spread(after).c_str());
    return 0;
}
