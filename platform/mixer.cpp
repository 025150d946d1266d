/*
 * Gives the program one volume backend: the installed one if any, else a lazily built AlsaMixer
 * for card "default" and control "Master". AlsaMixer keeps no ALSA state between calls: each
 * Volume or SetVolume opens a fresh mixer handle through OpenElement and closes it on return.
 * Percentages map linearly onto the element's raw [min, max] range. FakeMixer only stores the
 * value and counts successful sets.
 */
#include "platform/mixer.h"

#include "platform/audio.h"

#include "platform/alsa_binding.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace {

// Null selects the built-in ALSA mixer; a pointer stored here is never deleted by this file.
std::atomic<MixerBackend*> installed{nullptr};

struct MixerCloser {
    // A handle exists only once ALSA is loaded.
    void operator()(snd_mixer_t* mixer) const { Alsa()->snd_mixer_close(mixer); }
};
using MixerHandle = std::unique_ptr<snd_mixer_t, MixerCloser>;

// The playback element `control` of `card` with its volume range; the handle keeps it alive.
struct Element {
    // Declared before `elem`, which is a pointer into the mixer that this handle closes.
    MixerHandle handle;
    snd_mixer_elem_t* elem = nullptr;
    long min = 0;
    long max = 0;
};

std::optional<Element> OpenElement(const std::string& card, const std::string& control) {
    // Without ALSA the volume is unknown, as without a sound card.
    const TAlsaBinding* alsa = Alsa();
    if (!alsa) return std::nullopt;
    snd_mixer_t* raw = nullptr;
    if (alsa->snd_mixer_open(&raw, 0) < 0 || !raw) return std::nullopt;
    Element e;
    e.handle.reset(raw);
    if (alsa->snd_mixer_attach(raw, card.c_str()) < 0 ||
        alsa->snd_mixer_selem_register(raw, nullptr, nullptr) < 0 || alsa->snd_mixer_load(raw) < 0)
        return std::nullopt;
    snd_mixer_selem_id_t* id = nullptr;
    if (alsa->snd_mixer_selem_id_malloc(&id) < 0) return std::nullopt;
    alsa->snd_mixer_selem_id_set_index(id, 0);
    alsa->snd_mixer_selem_id_set_name(id, control.c_str());
    e.elem = alsa->snd_mixer_find_selem(raw, id);
    alsa->snd_mixer_selem_id_free(id);
    // Rejecting max <= min keeps the divisions in Volume and SetVolume from ever dividing by zero.
    if (!e.elem || !alsa->snd_mixer_selem_has_playback_volume(e.elem) ||
        alsa->snd_mixer_selem_get_playback_volume_range(e.elem, &e.min, &e.max) < 0 ||
        e.max <= e.min)
        return std::nullopt;
    return e;
}

} // namespace

MixerBackend& Mixer() {
    if (MixerBackend* backend = installed.load()) return *backend;
    static AlsaMixer alsa;
    return alsa;
}

void SetMixerBackend(MixerBackend* backend) {
    installed.store(backend);
}

AlsaMixer::AlsaMixer(std::string card, std::string control)
    : card_(std::move(card)), control_(std::move(control)) {}

std::optional<int> AlsaMixer::Volume() {
    const auto e = OpenElement(card_, control_);
    if (!e) return std::nullopt;
    long value = 0;
    if (Alsa()->snd_mixer_selem_get_playback_volume(e->elem, SND_MIXER_SCHN_FRONT_LEFT, &value) < 0)
        return std::nullopt;
    // Only the front-left channel is read: with min 0, max 87 and value 44, 44 * 100 / 87 = 50.57,
    // which rounds to 51.
    const double percent = double(value - e->min) * 100.0 / double(e->max - e->min);
    return static_cast<int>(std::nearbyint(percent));
}

bool AlsaMixer::SetVolume(int percent) {
    const auto e = OpenElement(card_, control_);
    if (!e) return false;
    const double span = double(e->max - e->min);
    // The percent is clamped first: 150 becomes 100, giving max; with min 0, max 87 and 50, 43.5
    // rounds to 44 (nearbyint rounds half to even by default).
    const long value =
        e->min + std::lrint(std::nearbyint(std::clamp(percent, 0, 100) * span / 100.0));
    return Alsa()->snd_mixer_selem_set_playback_volume_all(e->elem, value) >= 0;
}

std::optional<int> FakeMixer::Volume() {
    if (!present_) return std::nullopt;
    return percent_;
}

bool FakeMixer::SetVolume(int percent) {
    // Out-of-range values are refused here, where AlsaMixer clamps them instead.
    if (!present_ || percent < 0 || percent > 100) return false;
    percent_ = percent;
    ++sets_;
    return true;
}
