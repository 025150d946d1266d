/*
 * Loads the ALSA library on demand and resolves every entry point the sound output and the volume
 * use into one binding. LoadAlsaBinding fills a local copy and hands it to the caller only when
 * every symbol resolved. Alsa() runs the load once per process and then silences ALSA's error
 * output.
 */
#include "platform/alsa_binding.h"

#include <dlfcn.h>

#include "platform/dynamic_symbol.h"

namespace {

// Matches the signature ALSA's error handler needs and discards every message.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

bool LoadAlsaBinding(TAlsaBinding& binding, const char* libraryName) {
    // Cleared first, so a failed load leaves the caller's binding empty.
    binding = TAlsaBinding{};
    // Never closed: the play thread and open devices may use it to the end of the process.
    void* handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) return false;
    TAlsaBinding b;
    bool all = true;
// Every entry is tried even after one fails, and `all` ends false if any one is missing.
#define HL_ALSA_ENTRY(name) all &= ResolveSymbol(handle, #name, b.name)
    HL_ALSA_ENTRY(snd_lib_error_set_handler);
    HL_ALSA_ENTRY(snd_pcm_open);
    HL_ALSA_ENTRY(snd_pcm_nonblock);
    HL_ALSA_ENTRY(snd_pcm_set_params);
    HL_ALSA_ENTRY(snd_pcm_writei);
    HL_ALSA_ENTRY(snd_pcm_recover);
    HL_ALSA_ENTRY(snd_pcm_drop);
    HL_ALSA_ENTRY(snd_pcm_drain);
    HL_ALSA_ENTRY(snd_pcm_close);
    HL_ALSA_ENTRY(snd_mixer_open);
    HL_ALSA_ENTRY(snd_mixer_close);
    HL_ALSA_ENTRY(snd_mixer_attach);
    HL_ALSA_ENTRY(snd_mixer_selem_register);
    HL_ALSA_ENTRY(snd_mixer_load);
    HL_ALSA_ENTRY(snd_mixer_selem_id_malloc);
    HL_ALSA_ENTRY(snd_mixer_selem_id_free);
    HL_ALSA_ENTRY(snd_mixer_selem_id_set_index);
    HL_ALSA_ENTRY(snd_mixer_selem_id_set_name);
    HL_ALSA_ENTRY(snd_mixer_find_selem);
    HL_ALSA_ENTRY(snd_mixer_selem_has_playback_volume);
    HL_ALSA_ENTRY(snd_mixer_selem_get_playback_volume_range);
    HL_ALSA_ENTRY(snd_mixer_selem_get_playback_volume);
    HL_ALSA_ENTRY(snd_mixer_selem_set_playback_volume_all);
#undef HL_ALSA_ENTRY
    if (!all) {
        dlclose(handle);
        return false;
    }
    binding = b;
    return true;
}

const TAlsaBinding* Alsa() {
    // The static is initialized once, even when the first calls race, so a failed load stays
    // nullptr for the rest of the process and is not retried.
    static const TAlsaBinding* const loaded = []() -> const TAlsaBinding* {
        static TAlsaBinding binding;
        if (!LoadAlsaBinding(binding)) return nullptr;
        // Without a sound card ALSA would print its failures on standard error.
        binding.snd_lib_error_set_handler(IgnoreAlsaError);
        return &binding;
    }();
    return loaded;
}
