// Master volume: ALSA's "Master" control, absent on a machine without a sound card.
#include "platform/mixer.h"

#include <gtest/gtest.h>

namespace {

TEST(AlsaMixer, NoCardMeansNoVolume) {
    // No card hw:97 exists, so there is no volume to read and setting one fails.
    AlsaMixer mixer("hw:97");
    EXPECT_EQ(mixer.Volume(), std::nullopt);
    EXPECT_FALSE(mixer.SetVolume(50));
    // The card exists here, but the named control does not, which gives the same results as a
    // missing card.
    AlsaMixer noControl("default", "No Such Control");
    EXPECT_EQ(noControl.Volume(), std::nullopt);
    EXPECT_FALSE(noControl.SetVolume(50));
}

TEST(Mixer, InstalledBackendTakesEveryCall) {
    FakeMixer fake(40);
    SetMixerBackend(&fake);
    EXPECT_EQ(Mixer().Volume(), 40);
    EXPECT_TRUE(Mixer().SetVolume(100));
    // 101 is out of range: the call fails and is not counted, so sets() stays at 1.
    EXPECT_FALSE(Mixer().SetVolume(101));
    SetMixerBackend(nullptr);
    EXPECT_EQ(fake.percent(), 100);
    EXPECT_EQ(fake.sets(), 1);
    // After the backend is reset to nullptr, Mixer() no longer returns the fake.
    EXPECT_NE(&Mixer(), &fake);
}

} // namespace
