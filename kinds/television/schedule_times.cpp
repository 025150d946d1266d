/*
 * Turns start texts into seconds and applies the post-processing every reader shares.
 * BroadcastSeconds lays the starts on one running clock across midnight. DropPastProgrammes
 * compares that clock with the current time in milliseconds, and ComputeDurations sets Delka from
 * neighbouring starts. StartReading and FinishSchedule bracket each reader. FinishSchedule drops
 * programmes before computing durations, so the last kept programme gets Delka 0.
 */
#include "kinds/television/schedule_times.h"

#include <optional>

#include "common/czech_dates.h"
#include "common/datetime.h"

namespace {

// Rounds half to even. 90 s gives 2 minutes (1 is odd), 150 s gives 2 (2 is even), and 31 s gives
// 1.
int RoundedMinutes(int seconds) {
    int minutes = seconds / 60;
    const int rest = seconds % 60;
    if (rest > 30 || (rest == 30 && minutes % 2 == 1)) ++minutes;
    return minutes;
}

long long MillisecondsOfDay(TDateTime time) {
    const TimeParts t = DecodeTime(time);
    // Milliseconds are used so the current time can be compared with starts * 1000 without losing
    // its fraction.
    return ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

} // namespace

int StartSeconds(std::string_view zacatek) {
    return SecondsOfDay(TimeTextToTime(zacatek));
}

bool IsReadableStart(std::string_view zacatek) {
    // "24:00:00" is accepted explicitly, besides anything ParseTime reads.
    return zacatek == "24:00:00" || ParseTime(zacatek).has_value();
}

std::vector<long long> BroadcastSeconds(const std::vector<TTPorad_Separ>& programmes) {
    std::vector<long long> seconds;
    seconds.reserve(programmes.size());
    long long day = 0;
    int previous = -1;
    for (const TTPorad_Separ& programme : programmes) {
        if (!IsReadableStart(programme.Zacatek)) {
            seconds.push_back(-1);
            continue;
        }
        const int start = StartSeconds(programme.Zacatek);
        // A day is added whenever a readable start falls below the previous readable one.
        // Unreadable starts give -1 and leave `previous` alone. 22:00, 23:30, 00:15 give 79200,
        // 84600 and 87300.
        if (start < previous) day += 86400;
        previous = start;
        seconds.push_back(day + start);
    }
    return seconds;
}

int MinutesBetween(int fromSeconds, int toSeconds) {
    const int difference =
        fromSeconds > toSeconds ? fromSeconds - toSeconds : toSeconds - fromSeconds;
    // The difference is reduced below one day before rounding, so 0 and 86400 give 0.
    return RoundedMinutes(difference % 86400);
}

void DropPastProgrammes(std::vector<TTPorad_Separ>& programmes) {
    if (programmes.empty()) return;
    const long long now = MillisecondsOfDay(Now());
    // Starts are counted on from the day the list begins, so that the last programme before
    // midnight is not dropped late in the evening while it still runs.
    const std::vector<long long> starts = BroadcastSeconds(programmes);
    const auto keepFrom = [&programmes](std::size_t first) {
        programmes.erase(programmes.begin(), programmes.begin() + static_cast<long>(first));
    };
    std::optional<std::size_t> running;    // the last readable programme begun by now
    std::optional<std::size_t> beforeThat; // the readable one in front of it
    for (std::size_t i = 0; i < programmes.size(); ++i) {
        if (starts[i] < 0) continue;
        // The first readable start after now ends the search. For starts 6:00, 8:00, 9:30 and now
        // 9:00, the list is kept from 8:00.
        if (starts[i] * 1000 > now) return keepFrom(running.value_or(0));
        beforeThat = running;
        running = i;
    }
    // Nothing starts later: the running programme and the one before it stay.
    if (running) return keepFrom(beforeThat.value_or(*running));
    // No start is readable, so the last two programmes are kept.
    keepFrom(programmes.size() >= 2 ? programmes.size() - 2 : 0);
}

void ComputeDurations(std::vector<TTPorad_Separ>& programmes) {
    for (std::size_t i = 0; i < programmes.size(); ++i) {
        if (i + 1 == programmes.size()) {
            programmes[i].Delka = 0;
            break;
        }
        const int start = StartSeconds(programmes[i].Zacatek);
        const int next = StartSeconds(programmes[i + 1].Zacatek);
        // Unreadable starts count as midnight here. Across midnight, 23:30 followed by 00:15 gives
        // 1440 - 1410 + 15 = 45 minutes.
        if (next > start)
            programmes[i].Delka = MinutesBetween(start, next);
        else if (next == start)
            programmes[i].Delka = 0; // no time to run, not a whole day
        else
            programmes[i].Delka = 1440 - RoundedMinutes(start) + RoundedMinutes(next);
    }
}

TReaderParts StartReading(std::string_view input, std::vector<TTPorad_Separ>& programmes,
                          int& count) {
    programmes.clear();
    count = 0;
    return SplitReaderInput(input);
}

void FinishSchedule(std::string_view channelName, std::vector<TTPorad_Separ>& programmes,
                    int& count) {
    DropPastProgrammes(programmes);
    ComputeDurations(programmes);
    // The name is set only on the programmes kept after dropping.
    for (TTPorad_Separ& programme : programmes) programme.Stanice = channelName;
    count = static_cast<int>(programmes.size());
}
