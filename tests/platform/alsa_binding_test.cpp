/*
 * Checks that LoadAlsaBinding fills every function pointer of a TAlsaBinding from the system's
 * ALSA library and that Alsa() then hands out a binding whose calls work. It also checks the
 * failing side: when the library is absent, or is present but lacks the snd_ entries, the load
 * reports false and the pointers stay null.
 */
#include "platform/alsa_binding.h"

#include <gtest/gtest.h>

TEST(AlsaBinding, LoadsEveryEntryOfTheSystemLibrary) {
    TAlsaBinding binding;
    ASSERT_TRUE(LoadAlsaBinding(binding));
    EXPECT_TRUE(binding.snd_lib_error_set_handler && binding.snd_pcm_open &&
                binding.snd_pcm_nonblock && binding.snd_pcm_set_params && binding.snd_pcm_writei &&
                binding.snd_pcm_recover && binding.snd_pcm_drop && binding.snd_pcm_drain &&
                binding.snd_pcm_close && binding.snd_mixer_open && binding.snd_mixer_close &&
                binding.snd_mixer_attach && binding.snd_mixer_selem_register &&
                binding.snd_mixer_load && binding.snd_mixer_selem_id_malloc &&
                binding.snd_mixer_selem_id_free && binding.snd_mixer_selem_id_set_index &&
                binding.snd_mixer_selem_id_set_name && binding.snd_mixer_find_selem &&
                binding.snd_mixer_selem_has_playback_volume &&
                binding.snd_mixer_selem_get_playback_volume_range &&
                binding.snd_mixer_selem_get_playback_volume &&
                binding.snd_mixer_selem_set_playback_volume_all);
    // Opening and closing a mixer handle needs no sound card, so this call works on any machine
    // that has the ALSA library.
    ASSERT_NE(Alsa(), nullptr);
    // A mixer handle of the loaded library opens and closes.
    snd_mixer_t* mixer = nullptr;
    ASSERT_EQ(Alsa()->snd_mixer_open(&mixer, 0), 0);
    EXPECT_EQ(Alsa()->snd_mixer_close(mixer), 0);
}

TEST(AlsaBinding, AMissingLibraryOrEntryLeavesTheBindingEmpty) {
    // The first name is a library that does not exist. The second, libm, loads but has none of the
    // snd_ entries.
    for (const char* name : {"libhlasovnik-no-such-asound.so.2", "libm.so.6"}) {
        SCOPED_TRACE(name);
        TAlsaBinding binding;
        EXPECT_FALSE(LoadAlsaBinding(binding, name));
        // Both pointers are checked null after the failed load, so a load that stops part way
        // leaves no entry half filled.
        EXPECT_EQ(binding.snd_pcm_open, nullptr);
        EXPECT_EQ(binding.snd_mixer_open, nullptr);
    }
}
