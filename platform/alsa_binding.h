#pragma once
// ALSA, loaded from "libasound.so.2" when sound is first played or the volume first read, instead
// of at program start: the first display of a kind does not wait for it.

#include <alsa/asoundlib.h>

// The entry points the sound output and the master volume use, named as in ALSA.
struct TAlsaBinding {
    decltype(&::snd_lib_error_set_handler) snd_lib_error_set_handler = nullptr;
    decltype(&::snd_pcm_open) snd_pcm_open = nullptr;
    decltype(&::snd_pcm_nonblock) snd_pcm_nonblock = nullptr;
    decltype(&::snd_pcm_set_params) snd_pcm_set_params = nullptr;
    decltype(&::snd_pcm_writei) snd_pcm_writei = nullptr;
    decltype(&::snd_pcm_recover) snd_pcm_recover = nullptr;
    decltype(&::snd_pcm_drop) snd_pcm_drop = nullptr;
    decltype(&::snd_pcm_drain) snd_pcm_drain = nullptr;
    decltype(&::snd_pcm_close) snd_pcm_close = nullptr;
    decltype(&::snd_mixer_open) snd_mixer_open = nullptr;
    decltype(&::snd_mixer_close) snd_mixer_close = nullptr;
    decltype(&::snd_mixer_attach) snd_mixer_attach = nullptr;
    decltype(&::snd_mixer_selem_register) snd_mixer_selem_register = nullptr;
    decltype(&::snd_mixer_load) snd_mixer_load = nullptr;
    decltype(&::snd_mixer_selem_id_malloc) snd_mixer_selem_id_malloc = nullptr;
    decltype(&::snd_mixer_selem_id_free) snd_mixer_selem_id_free = nullptr;
    decltype(&::snd_mixer_selem_id_set_index) snd_mixer_selem_id_set_index = nullptr;
    decltype(&::snd_mixer_selem_id_set_name) snd_mixer_selem_id_set_name = nullptr;
    decltype(&::snd_mixer_find_selem) snd_mixer_find_selem = nullptr;
    decltype(&::snd_mixer_selem_has_playback_volume) snd_mixer_selem_has_playback_volume = nullptr;
    decltype(&::snd_mixer_selem_get_playback_volume_range)
        snd_mixer_selem_get_playback_volume_range = nullptr;
    decltype(&::snd_mixer_selem_get_playback_volume) snd_mixer_selem_get_playback_volume = nullptr;
    decltype(&::snd_mixer_selem_set_playback_volume_all) snd_mixer_selem_set_playback_volume_all =
        nullptr;
};

// Loads the named library and fills every entry; false (and the binding left empty) when the
// library or any entry is missing. A loaded library stays loaded for the rest of the process.
bool LoadAlsaBinding(TAlsaBinding& binding, const char* libraryName = "libasound.so.2");

// The process's ALSA, loaded on the first call with its error messages silenced; nullptr when it
// cannot be loaded (the program is then silent and the volume unknown, as without a sound card).
const TAlsaBinding* Alsa();
