// The spoken departures on the real default sound set: the minutes with their Czech forms, the
// vehicle, the line, and the slots that are spoken.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "kinds/departures/departures_speech.h"
#include "platform/audio.h"

namespace {

using Items = std::vector<std::string>;

// Each test starts with audio going to a recorder and the clock fixed at 14:05:00, so every
// departure's distance is known in advance. TearDown clears both, and the backend pointer is
// cleared before the recorder member it points to is destroyed.
class DeparturesSpeech : public ::testing::Test {
protected:
    void SetUp() override {
        SetAudioBackend(&audio_);
        SetClock(EncodeDate(2026, 12, 12) + EncodeTime(14, 5, 0));
        speech_.Open(std::filesystem::path(HL_PROGRAM_DIR) / "Wav" / "acapela", false, false);
    }
    void TearDown() override {
        SetClock(std::nullopt);
        SetAudioBackend(nullptr);
    }

    // Returns speech_'s items with the pauses as "pause:<seconds>" entries, so the tests can check
    // where each pause falls.
    Items Say(const TDepartureSlots& slots) {
        SayDepartures(speech_, slots);
        return speech_.Items();
    }

    RecordingAudio audio_;
    TWavy speech_;
};

// At 14:05:00, 14:06 is one minute away and takes "1c.wav" with "_minutu.snd", while 21 minutes
// says "20.wav", "1.wav" with the same form. 3 and 22 take "_minuty.snd" and 10 takes
// "_minut.snd". The departure time's own minutes below ten get a leading "0.wav".
TEST_F(DeparturesSpeech, MinutesAheadInTheirCzechForms) {
    struct Case {
        const char* departure;
        Items time;    // the departure time, minutes always said
        Items minutes; // what follows "_za.snd"
    };
    const Case cases[] = {
        {"14:06", {"0.wav", "6.wav", "_minut.snd"}, {"1c.wav", "_minutu.snd"}},
        {"14:08", {"0.wav", "8.wav", "_minut.snd"}, {"3.wav", "_minuty.snd"}},
        {"14:15", {"15.wav", "_minut.snd"}, {"10.wav", "_minut.snd"}},
        {"14:26", {"20.wav", "6.wav", "_minut.snd"}, {"20.wav", "1.wav", "_minutu.snd"}},
        {"14:27", {"20.wav", "7.wav", "_minut.snd"}, {"20.wav", "2.wav", "_minuty.snd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.departure);
        TDepartureSlots slots;
        slots[0] = {c.departure, "12", VehicleKind::Tram, false, "Centrum"};
        Items expected{"_prvni_spoj_do_mesta_jede.snd", "14.wav", "_hodin.snd"};
        expected.insert(expected.end(), c.time.begin(), c.time.end());
        expected.insert(expected.end(), {"pause:0.2", "_to_je.snd", "_za.snd"});
        expected.insert(expected.end(), c.minutes.begin(), c.minutes.end());
        expected.insert(expected.end(), {"pause:0.2", "_salina.snd", "_cislo.snd", "12.wav",
                                         "pause:0.5", "pause:0.5", "konec.wav"});
        EXPECT_EQ(Say(slots), expected);
    }
}

TEST_F(DeparturesSpeech, VehicleAndLineCloseEachDeparture) {
    struct Case {
        VehicleKind vehicle;
        const char* line;
        Items ending; // from the vehicle to the pause behind the line
    };
    const Case cases[] = {
        {VehicleKind::Trolleybus, "4", {"_trolejbus.snd", "_cislo.snd", "4.wav", "pause:0.5"}},
        {VehicleKind::Bus, "N89", {"_autobus.snd", "_cislo.snd", "80.wav", "9.wav", "pause:0.5"}},
        // A line without a digit is said without a number.
        {VehicleKind::Tram, "X", {"_salina.snd", "pause:0.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TDepartureSlots slots;
        slots[0] = {"14:12", c.line, c.vehicle, false, "A"};
        const Items items = Say(slots);
        // Behind the minutes: "_za.snd", 7, "_minut.snd", a pause, then the ending.
        const auto za = std::find(items.begin(), items.end(), "_za.snd");
        ASSERT_NE(za, items.end());
        Items ending(za + 4, items.end());
        ASSERT_GE(ending.size(), 2u);
        ending.resize(ending.size() - 2); // the closing pause and "konec.wav"
        EXPECT_EQ(ending, c.ending);
    }
}

TEST_F(DeparturesSpeech, SecondAndThirdDeparturesFollow) {
    TDepartureSlots slots;
    slots[0] = {"14:12", "4", VehicleKind::Tram, false, "A"};
    slots[1] = {"14:20", "5", VehicleKind::Tram, false, "B"};
    slots[2] = {"15:01", "6", VehicleKind::Tram, false, "C"};
    const Items items = Say(slots);
    EXPECT_EQ(std::count(items.begin(), items.end(), "_prvni_spoj_do_mesta_jede.snd"), 1);
    EXPECT_EQ(std::count(items.begin(), items.end(), "_nasleduje.snd"), 2);
    EXPECT_EQ(items.front(), "_prvni_spoj_do_mesta_jede.snd");
    // 15:01 is 56 minutes away.
    const auto third = std::find(items.rbegin(), items.rend(), "_nasleduje.snd").base();
    EXPECT_EQ(Items(third, third + 5),
              (Items{"15.wav", "_hodin.snd", "0.wav", "1.wav", "_minuta.snd"}));
    const Items minutes{"_za.snd", "50.wav", "6.wav", "_minut.snd"};
    EXPECT_NE(std::search(third, items.end(), minutes.begin(), minutes.end()), items.end());
    // All three departures go out as one playback.
    EXPECT_EQ(audio_.Played().size(), 1u);
}

TEST_F(DeparturesSpeech, NothingWithoutAFirstSlot) {
    TDepartureSlots slots;
    // Only slot 1 is filled, and with slot 0 empty nothing is queued or played.
    slots[1] = {"14:20", "4", VehicleKind::Bus, false, "B"};
    EXPECT_TRUE(Say(slots).empty());
    EXPECT_TRUE(audio_.Played().empty());
}

TEST_F(DeparturesSpeech, SlotsFillInOrderAndKeepTheFirstThree) {
    TDepartureSlots slots;
    // Each offer fills the first free slot, and the fourth finds all three taken and is dropped.
    for (const char* time : {"14:10", "14:20", "14:30", "14:40"})
        OfferToSlots(slots, {time, "1", VehicleKind::Tram, false, "A"});
    EXPECT_EQ(slots[0].Odjezd, "14:10");
    EXPECT_EQ(slots[1].Odjezd, "14:20");
    EXPECT_EQ(slots[2].Odjezd, "14:30");
}

TEST_F(DeparturesSpeech, LineNumbers) {
    EXPECT_EQ(SpokenLineNumber("12"), 12);
    EXPECT_EQ(SpokenLineNumber("N89"), 89);
    // The first run of digits counts, whatever surrounds it, and a run of thirteen digits yields
    // its first nine.
    EXPECT_EQ(SpokenLineNumber("x-9a"), 9);
    EXPECT_EQ(SpokenLineNumber("1234567890123"), 123456789);
    EXPECT_EQ(SpokenLineNumber("X"), std::nullopt);
    EXPECT_EQ(SpokenLineNumber(""), std::nullopt);
}

} // namespace
