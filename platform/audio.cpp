#include "platform/audio.h"

#include "platform/alsa_binding.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace {

std::atomic<AudioBackend*> installed{nullptr};

std::uint32_t Le32(const SoundBytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

unsigned Le16(const SoundBytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}

bool IdAt(const SoundBytes& b, std::size_t at, const char* id) {
    return std::memcmp(b.data() + at, id, 4) == 0;
}

} // namespace

void QuietAlsaErrors() {
    // Loading the library silences it.
    Alsa();
}

std::optional<PcmFormat> ParsePcmFormat(const SoundBytes& wav) {
    if (wav.size() < 44) return std::nullopt;
    if (!IdAt(wav, 0, "RIFF") || !IdAt(wav, 8, "WAVE") || !IdAt(wav, 12, "fmt ") ||
        !IdAt(wav, 36, "data") || Le16(wav, 20) != 1)
        return std::nullopt;
    PcmFormat format;
    format.channels = Le16(wav, 22);
    format.sampleRate = Le32(wav, 24);
    format.bitsPerSample = Le16(wav, 34);
    if (format.channels == 0 || format.sampleRate == 0 ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16))
        return std::nullopt;
    format.dataSize = std::min<std::size_t>(Le32(wav, 40), wav.size() - 44);
    return format;
}

std::chrono::duration<double> SoundLength(const SoundBytes& wav) {
    const auto format = ParsePcmFormat(wav);
    if (!format) return std::chrono::duration<double>(0);
    const double bytesPerSecond =
        double(format->sampleRate) * format->channels * (format->bitsPerSample / 8);
    return std::chrono::duration<double>(format->dataSize / bytesPerSecond);
}

AudioBackend& Audio() {
    if (AudioBackend* backend = installed.load()) return *backend;
    static AlsaAudio alsa;
    return alsa;
}

void SetAudioBackend(AudioBackend* backend) {
    installed.store(backend);
}

// ---- ALSA ----

struct AlsaAudio::Player {
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<bool> playing{false};
};

AlsaAudio::AlsaAudio(std::string device)
    : device_(std::move(device)), player_(std::make_unique<Player>()) {}

AlsaAudio::~AlsaAudio() {
    Stop();
}

namespace {

// Writes the samples in pieces so that a stop request is noticed quickly, then lets the device
// play out what it holds (or drops it when stopped). Owns the sound and the device to the end.
void PlayOut(const TAlsaBinding& alsa, snd_pcm_t* pcm, SoundBytes wav, PcmFormat format,
             std::atomic<bool>& stop) {
    const std::size_t frameBytes = format.channels * (format.bitsPerSample / 8);
    const std::uint8_t* samples = wav.data() + format.dataOffset;
    snd_pcm_uframes_t left = format.dataSize / frameBytes;
    constexpr snd_pcm_uframes_t kPiece = 1024;
    while (left > 0 && !stop.load()) {
        const snd_pcm_sframes_t written = alsa.snd_pcm_writei(pcm, samples, std::min(left, kPiece));
        if (written < 0) {
            if (alsa.snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) break;
            continue;
        }
        samples += static_cast<std::size_t>(written) * frameBytes;
        left -= static_cast<snd_pcm_uframes_t>(written);
    }
    if (stop.load())
        alsa.snd_pcm_drop(pcm);
    else
        alsa.snd_pcm_drain(pcm);
    alsa.snd_pcm_close(pcm);
}

// Opens the device for the sound's format; nullptr when it cannot be had.
snd_pcm_t* OpenDevice(const TAlsaBinding& alsa, const std::string& device,
                      const PcmFormat& format) {
    snd_pcm_t* pcm = nullptr;
    // Opened without waiting, so that a device another program holds is given up at once; the
    // samples are then written blocking.
    if (alsa.snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    alsa.snd_pcm_nonblock(pcm, 0);
    const snd_pcm_format_t sampleFormat =
        format.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (alsa.snd_pcm_set_params(pcm, sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels,
                                format.sampleRate, 1, 200000) < 0) {
        alsa.snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

} // namespace

void AlsaAudio::Play(SoundBytes wav, bool wait) {
    Stop();
    const auto format = ParsePcmFormat(wav);
    if (!format) return;
    Player& player = *player_;
    player.stop = false;
    player.playing = true;
    // ALSA is loaded and the device opened on the play thread: loading it, reading its
    // configuration and starting a sound server's client never hold the window.
    player.thread =
        std::thread([device = device_, &player, sound = std::move(wav), f = *format]() mutable {
            // Without ALSA the program is silent, as without a sound card.
            if (const TAlsaBinding* alsa = Alsa())
                if (snd_pcm_t* pcm = OpenDevice(*alsa, device, f))
                    PlayOut(*alsa, pcm, std::move(sound), f, player.stop);
            player.playing = false;
        });
    if (wait) player.thread.join();
}

bool AlsaAudio::IsPlaying() {
    return player_->playing.load();
}

void AlsaAudio::Stop() {
    Player& player = *player_;
    if (!player.thread.joinable()) return;
    player.stop = true;
    player.thread.join();
    player.playing = false;
}

// ---- recording ----

void RecordingAudio::Play(SoundBytes wav, bool wait) {
    std::lock_guard lock(mutex_);
    played_.push_back(wav);
    current_.reset();
    if (wait) return;
    const auto length =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(SoundLength(wav));
    endsAt_ = std::chrono::steady_clock::now() + length;
    current_ = std::make_unique<SoundBytes>(std::move(wav));
}

void RecordingAudio::ReleaseIfOver() {
    if (current_ && std::chrono::steady_clock::now() >= endsAt_) current_.reset();
}

bool RecordingAudio::IsPlaying() {
    std::lock_guard lock(mutex_);
    ReleaseIfOver();
    return current_ != nullptr;
}

void RecordingAudio::Stop() {
    std::lock_guard lock(mutex_);
    current_.reset();
}

std::vector<SoundBytes> RecordingAudio::Played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

bool RecordingAudio::HoldsSound() const {
    std::lock_guard lock(mutex_);
    return current_ != nullptr;
}
