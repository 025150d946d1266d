#pragma once
// The master volume of the speakers, in percent 0–100: the ALSA simple mixer control "Master".
// Tests install a fake mixer.

#include <optional>
#include <string>

class MixerBackend {
public:
    virtual ~MixerBackend() = default;
    // The volume in percent; nullopt when the mixer cannot be queried.
    virtual std::optional<int> Volume() = 0;
    // Sets the volume (0–100); false when the mixer refuses.
    virtual bool SetVolume(int percent) = 0;
};

// The backend the program uses.
MixerBackend& Mixer();
// Installs a backend (tests); nullptr returns to ALSA. The caller keeps ownership.
void SetMixerBackend(MixerBackend* backend);

// The playback volume of the "Master" control of an ALSA card ("default").
class AlsaMixer : public MixerBackend {
public:
    explicit AlsaMixer(std::string card = "default", std::string control = "Master");
    std::optional<int> Volume() override;
    bool SetVolume(int percent) override;

private:
    std::string card_;
    std::string control_;
};

// A mixer that only remembers its volume; `present` false behaves like a machine without one.
class FakeMixer : public MixerBackend {
public:
    explicit FakeMixer(int percent = 50, bool present = true)
        : percent_(percent), present_(present) {}
    std::optional<int> Volume() override;
    bool SetVolume(int percent) override;

    int percent() const { return percent_; }
    // How many times the volume was set.
    int sets() const { return sets_; }

private:
    int percent_;
    bool present_;
    int sets_ = 0;
};
