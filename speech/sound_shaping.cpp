/*
 * Turns a spoken WAV into sound ready to play in a given format. ShapeSpeech decodes PCM into a
 * MonoSound, which holds mono float samples with their rate, and resamples it to the model's rate.
 * It then brings the level of the sounding parts to kSpeechLevelDb, trims the quiet ends and
 * encodes the result with the model's channel count and sample size. The model supplies only the
 * format; UsableModel and DecodeWav accept the same limits: 1 to kMaxWavChannels channels, 1 to
 * kMaxWavSampleRate samples a second, and 8 or 16 bits.
 */
#include "speech/sound_shaping.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The faded part of each kept edge, seconds.
constexpr double kFadeSeconds = 0.005;
// Above this amplitude the peaks are rounded off (about -3 dBFS).
constexpr double kLimiterKnee = 0.7;

// Little-endian; the caller makes sure four bytes from `at` are there.
std::uint32_t Read32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

std::uint16_t Read16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

void Put32(std::array<std::uint8_t, 44>& h, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void Put16(std::array<std::uint8_t, 44>& h, std::size_t at, std::uint16_t value) {
    h[at] = static_cast<std::uint8_t>(value);
    h[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Averages interleaved PCM frames of `channels` channels into mono.
void DecodeSamples(const std::uint8_t* data, std::size_t frames, unsigned channels, unsigned bits,
                   std::vector<float>& out) {
    // 8-bit samples are unsigned around 128 and 16-bit ones are signed little-endian. An 8-bit 0
    // gives -1.0, and a 16-bit stereo frame of 16384 and -16384 averages to 0.
    out.assign(frames, 0.0f);
    const std::size_t bytesPerSample = bits / 8;
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (unsigned c = 0; c < channels; ++c) {
            const std::uint8_t* s = data + (f * channels + c) * bytesPerSample;
            if (bits == 8)
                sum += (static_cast<int>(s[0]) - 128) / 128.0;
            else
                sum += static_cast<std::int16_t>(s[0] | s[1] << 8) / 32768.0;
        }
        out[f] = static_cast<float>(sum / channels);
    }
}

double Db(double amplitude) {
    return 20.0 * std::log10(amplitude);
}

double Amplitude(double db) {
    return std::pow(10.0, db / 20.0);
}

// Samples pass unchanged up to the knee; beyond it tanh bends them toward 1.0 without reaching it.
// 1.0 becomes 0.7 + 0.3 x tanh(1), about 0.93, and -1.0 becomes about -0.93.
float SoftLimit(double x) {
    const double magnitude = std::fabs(x);
    if (magnitude <= kLimiterKnee) return static_cast<float>(x);
    const double room = 1.0 - kLimiterKnee;
    const double limited = kLimiterKnee + room * std::tanh((magnitude - kLimiterKnee) / room);
    return static_cast<float>(std::copysign(limited, x));
}

// Whether sound can be written in the model's format.
bool UsableModel(const TWAV_Soubor& model) {
    const unsigned bits = model.BitsPerSample();
    return model.Channels() > 0 && model.Channels() <= kMaxWavChannels && model.SampleRate() > 0 &&
           model.SampleRate() <= kMaxWavSampleRate && (bits == 8 || bits == 16);
}

} // namespace

bool DecodeWav(std::string_view bytes, MonoSound& sound) {
    sound = MonoSound{};
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return false;
    unsigned channels = 0, rate = 0, bits = 0;
    std::size_t at = 12;
    // Chunks are walked from offset 12 in whatever order they come. A data chunk met before any
    // fmt chunk fails, because channels is still 0.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t size = Read32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size()) return false;
            if (Read16(bytes, body) != 1) return false; // plain PCM only
            channels = Read16(bytes, body + 2);
            rate = Read32(bytes, body + 4);
            bits = Read16(bytes, body + 14);
        } else if (id == "data") {
            if (channels == 0 || channels > kMaxWavChannels || rate == 0 ||
                rate > kMaxWavSampleRate || (bits != 8 && bits != 16))
                return false;
            // A writer on a pipe cannot go back to fill the size in: 0, or more than follows,
            // means the samples run to the end.
            const std::size_t rest = bytes.size() - body;
            const std::size_t available =
                size == 0 ? rest : static_cast<std::size_t>(std::min<std::uint64_t>(size, rest));
            // With 1000 bytes left and a size of 0, 2 channels of 16 bits give 250 frames; a
            // partial frame at the end is dropped.
            const std::size_t frames = available / (channels * bits / 8);
            DecodeSamples(reinterpret_cast<const std::uint8_t*>(bytes.data() + body), frames,
                          channels, bits, sound.samples);
            sound.rate = rate;
            return true;
        }
        // Chunks are padded to an even size.
        at = static_cast<std::size_t>(
            std::min<std::uint64_t>(bytes.size(), body + size + (size & 1)));
    }
    // Reached when no data chunk is found, also when a chunk's size runs past the end, which moves
    // `at` to the end. The sizes are added in 64 bits, so a size near 4 GiB cannot wrap around.
    return false;
}

bool DecodeWav(const TWAV_Soubor& wav, MonoSound& sound) {
    std::string bytes(reinterpret_cast<const char*>(wav.Header.data()), wav.Header.size());
    bytes.append(reinterpret_cast<const char*>(wav.Data.data()), wav.Data.size());
    return DecodeWav(bytes, sound);
}

MonoSound Resample(const MonoSound& sound, unsigned rate) {
    // With the same rate, an unknown rate or no samples, the sound is copied unchanged. The copy
    // gets the target rate when it had no rate or no samples.
    if (sound.rate == rate || sound.rate == 0 || rate == 0 || sound.samples.empty()) {
        MonoSound same = sound;
        if (same.rate == 0 || same.samples.empty()) same.rate = rate;
        return same;
    }
    MonoSound out;
    out.rate = rate;
    const double step = static_cast<double>(sound.rate) / rate;
    // Linear interpolation at steps of old rate / new rate. For 3 samples at 16000 resampled to
    // 48000, the step is 1/3 and the output has 9 samples. The fifth lies at position 1.33,
    // between input samples 1 and 2. Because right is clamped, the last outputs repeat the last
    // input sample.
    const auto frames = static_cast<std::size_t>(std::floor(sound.samples.size() / step));
    out.samples.resize(frames);
    const std::size_t last = sound.samples.size() - 1;
    for (std::size_t i = 0; i < frames; ++i) {
        const double position = i * step;
        const auto left = std::min(static_cast<std::size_t>(position), last);
        const std::size_t right = std::min(left + 1, last);
        const double t = position - static_cast<double>(left);
        out.samples[i] =
            static_cast<float>(sound.samples[left] * (1 - t) + sound.samples[right] * t);
    }
    return out;
}

std::optional<double> SoundingLevelDb(const MonoSound& sound) {
    // Blocks of kLevelBlockSeconds whose RMS is below kSilenceDb are left out, and a partial block
    // at the end is ignored. The level is the RMS of the remaining blocks in dB, or nothing when
    // no block counts.
    const std::size_t block =
        std::max<std::size_t>(1, static_cast<std::size_t>(sound.rate * kLevelBlockSeconds));
    const double threshold = Amplitude(kSilenceDb);
    double energy = 0;
    std::size_t counted = 0;
    for (std::size_t start = 0; start + block <= sound.samples.size(); start += block) {
        double sum = 0;
        for (std::size_t i = start; i < start + block; ++i)
            sum += static_cast<double>(sound.samples[i]) * sound.samples[i];
        if (std::sqrt(sum / block) < threshold) continue;
        energy += sum;
        counted += block;
    }
    if (counted == 0) return std::nullopt;
    return Db(std::sqrt(energy / counted));
}

void MatchLevel(MonoSound& sound, double targetDb) {
    const std::optional<double> level = SoundingLevelDb(sound);
    if (!level) return;
    float peak = 0;
    for (const float x : sound.samples) peak = std::max(peak, std::fabs(x));
    // Every pass scales the untouched samples, so the limiter never works on its own output.
    const std::vector<float> original = sound.samples;
    // A louder sound has more blocks above the silence, and the rounded-off peaks take a little
    // of the level: the gain is corrected for both.
    double gain = Amplitude(targetDb - *level);
    // At most four passes, ending within 0.05 dB of the target. From -30 dB to -20 dB the first
    // gain is about 3.16; if -20.3 dB is reached, the gain grows by about 1.035.
    for (int pass = 0; pass < 4; ++pass) {
        if (peak * gain <= kLimiterKnee) {
            for (std::size_t i = 0; i < original.size(); ++i)
                sound.samples[i] = static_cast<float>(original[i] * gain);
        } else {
            for (std::size_t i = 0; i < original.size(); ++i)
                sound.samples[i] = SoftLimit(original[i] * gain);
        }
        const std::optional<double> reached = SoundingLevelDb(sound);
        if (!reached || std::fabs(*reached - targetDb) < 0.05) break;
        gain *= Amplitude(targetDb - *reached);
    }
}

void TrimSilence(MonoSound& sound) {
    const float threshold = static_cast<float>(Amplitude(kSilenceDb));
    auto& s = sound.samples;
    const auto loud = [threshold](float x) { return std::fabs(x) >= threshold; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end()) {
        s.clear();
        return;
    }
    const auto lastLoud = std::find_if(s.rbegin(), s.rend(), loud).base(); // one past it
    // Up to kEdgeSilenceSeconds of quiet is kept before the first and after the last sample at or
    // above the threshold, or less where the buffer ends sooner.
    const auto keep = static_cast<std::ptrdiff_t>(sound.rate * kEdgeSilenceSeconds);
    const auto begin = first - std::min(keep, first - s.begin());
    const auto end = lastLoud + std::min(keep, s.end() - lastLoud);
    std::vector<float> kept(begin, end);
    // At 16000 samples a second each fade is 80 samples long, and never more than half the kept
    // sound, so the fade-in and fade-out do not overlap. The first and last kept samples become 0.
    const std::size_t fade =
        std::min(kept.size() / 2, static_cast<std::size_t>(sound.rate * kFadeSeconds));
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        kept[i] *= w;
        kept[kept.size() - 1 - i] *= w;
    }
    s = std::move(kept);
}

TWAV_Soubor PcmModel(unsigned rate, unsigned channels, unsigned bits) {
    TWAV_Soubor model;
    // The three format fields go to the offsets where EncodeWav also writes them. Encoding an
    // empty sound with this model gives a 44-byte header with no samples, or an empty TWAV_Soubor
    // when the format is unusable.
    Put16(model.Header, 22, static_cast<std::uint16_t>(channels));
    Put32(model.Header, 24, rate);
    Put16(model.Header, 34, static_cast<std::uint16_t>(bits));
    TWAV_Soubor wav;
    if (!EncodeWav(MonoSound{{}, rate}, model, wav)) return TWAV_Soubor{};
    return wav;
}

bool EncodeWav(const MonoSound& sound, const TWAV_Soubor& model, TWAV_Soubor& wav) {
    if (!UsableModel(model)) return false;
    const unsigned channels = model.Channels();
    const unsigned bits = model.BitsPerSample();
    const std::uint64_t blockAlign = channels * bits / 8;
    const std::uint64_t bytes = sound.samples.size() * blockAlign;
    // The RIFF size field holds 36 + the data size in 32 bits, so longer sound is refused.
    if (bytes > std::numeric_limits<std::uint32_t>::max() - 36) return false;
    wav = TWAV_Soubor{};
    auto& h = wav.Header;
    std::memcpy(h.data(), "RIFF", 4);
    Put32(h, 4, static_cast<std::uint32_t>(36 + bytes));
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    Put32(h, 16, 16);
    Put16(h, 20, 1);
    Put16(h, 22, static_cast<std::uint16_t>(channels));
    Put32(h, 24, model.SampleRate());
    Put32(h, 28, static_cast<std::uint32_t>(model.SampleRate() * blockAlign));
    Put16(h, 32, static_cast<std::uint16_t>(blockAlign));
    Put16(h, 34, static_cast<std::uint16_t>(bits));
    std::memcpy(h.data() + 36, "data", 4);
    Put32(h, 40, static_cast<std::uint32_t>(bytes));
    wav.Data.reserve(bytes);
    for (const float x : sound.samples) {
        const double clamped = std::clamp(static_cast<double>(x), -1.0, 1.0);
        if (bits == 8) {
            // In 8 bits, -1.0 becomes 1 and 1.0 becomes 255. In 16 bits, 1.0 would round to 32768
            // and is clamped to 32767. The mono value is repeated in every channel.
            const auto value = static_cast<std::uint8_t>(std::lround(clamped * 127.0) + 128);
            for (unsigned c = 0; c < channels; ++c) wav.Data.push_back(value);
        } else {
            const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(
                std::clamp(std::lround(clamped * 32768.0), -32768L, 32767L)));
            for (unsigned c = 0; c < channels; ++c) {
                wav.Data.push_back(static_cast<std::uint8_t>(value));
                wav.Data.push_back(static_cast<std::uint8_t>(value >> 8));
            }
        }
    }
    wav.Duration = static_cast<double>(sound.samples.size()) / model.SampleRate();
    wav.FileSize = static_cast<std::int32_t>(44 + bytes);
    return true;
}

int ShapeSpeech(std::string_view wavBytes, const TWAV_Soubor& model, TWAV_Soubor& wav) {
    // Levelling comes before trimming, so the silence threshold applies to the sound at its final
    // level. When nothing is left above it, the result is shapeSilent.
    if (!UsableModel(model)) return shapeBadModel;
    MonoSound sound;
    if (!DecodeWav(wavBytes, sound)) return shapeNoWav;
    sound = Resample(sound, model.SampleRate());
    MatchLevel(sound, kSpeechLevelDb);
    TrimSilence(sound);
    if (sound.samples.empty()) return shapeSilent;
    return EncodeWav(sound, model, wav) ? shapeOk : shapeBadModel;
}
