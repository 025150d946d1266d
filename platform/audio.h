#pragma once
// Sound output: plays one WAV file image (the 44-byte header followed by the samples) from
// memory, either waiting for its end or in the background. A new play stops the one in progress.
// Without a sound device every play is silent and nothing fails.
//
// Every play goes through the current backend: ALSA by default; tests install a recording one.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using SoundBytes = std::vector<std::uint8_t>;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Takes the sound over and plays it; the backend frees the bytes once the play has ended or
    // was stopped. `wait`: return only after the sound has ended.
    virtual void Play(SoundBytes wav, bool wait) = 0;
    // True while a sound started here still plays.
    virtual bool IsPlaying() = 0;
    // Stops the sound in progress (nothing when none plays).
    virtual void Stop() = 0;
};

// The backend every play goes through.
AudioBackend& Audio();
// Installs a backend (tests); nullptr returns to the ALSA one. The caller keeps ownership and
// keeps the object alive while it is installed.
void SetAudioBackend(AudioBackend* backend);

// The PCM format of a canonical WAV header; nullopt when the bytes are no playable PCM WAV
// (8 or 16 bits, 1 or more channels, a sample rate above 0).
struct PcmFormat {
    unsigned channels = 0;
    unsigned sampleRate = 0;
    unsigned bitsPerSample = 0;
    std::size_t dataOffset = 44;
    std::size_t dataSize = 0;
};
std::optional<PcmFormat> ParsePcmFormat(const SoundBytes& wav);
// The play time of the samples of a WAV file image (0 when the format is not playable).
std::chrono::duration<double> SoundLength(const SoundBytes& wav);

// Keeps ALSA from printing its own messages (a machine without a sound card is normal here).
void QuietAlsaErrors();

// Plays through ALSA on a background thread. `device` is the ALSA PCM name ("default"; tests use
// "null"). When the device cannot be opened the play is silent.
class AlsaAudio : public AudioBackend {
public:
    explicit AlsaAudio(std::string device = "default");
    ~AlsaAudio() override;
    AlsaAudio(const AlsaAudio&) = delete;
    AlsaAudio& operator=(const AlsaAudio&) = delete;

    void Play(SoundBytes wav, bool wait) override;
    bool IsPlaying() override;
    void Stop() override;

private:
    struct Player;
    std::string device_;
    std::unique_ptr<Player> player_;
};

// Keeps every sound played instead of sounding it. A background play counts as playing for the
// sound's length in real elapsed time and its bytes are released after that; a waiting play is
// over when Play returns.
class RecordingAudio : public AudioBackend {
public:
    void Play(SoundBytes wav, bool wait) override;
    bool IsPlaying() override;
    void Stop() override;

    // Copies of the sounds played, oldest first.
    std::vector<SoundBytes> Played() const;
    // True while the bytes of a background play are still held.
    bool HoldsSound() const;

private:
    void ReleaseIfOver();

    mutable std::mutex mutex_;
    std::vector<SoundBytes> played_;
    std::unique_ptr<SoundBytes> current_;
    std::chrono::steady_clock::time_point endsAt_{};
};
