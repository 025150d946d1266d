#include "kinds/television/schedule_times.h"

#include "common/czech_dates.h"
#include "common/datetime.h"

namespace {

constexpr long long kDayMilliseconds = 86400LL * 1000;

int RoundedMinutes(int seconds) {
    int minutes = seconds / 60;
    const int rest = seconds % 60;
    if (rest > 30 || (rest == 30 && minutes % 2 == 1)) ++minutes;
    return minutes;
}

long long MillisecondsOfDay(TDateTime time) {
    const TimeParts t = DecodeTime(time);
    return ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

} // namespace

int StartSeconds(std::string_view zacatek) {
    return SecondsOfDay(TimeTextToTime(zacatek));
}

int MinutesBetween(int fromSeconds, int toSeconds) {
    const int difference =
        fromSeconds > toSeconds ? fromSeconds - toSeconds : toSeconds - fromSeconds;
    return RoundedMinutes(difference % 86400);
}

void DropPastProgrammes(std::vector<TTPorad_Separ>& programmes) {
    if (programmes.empty()) return;
    const long long now = MillisecondsOfDay(Now());
    // Starts are counted on from the day the list begins: once a start is earlier than the one
    // before, the list has passed midnight, and what follows lies a day later. Without this the
    // last programme before midnight would be dropped late in the evening while it still runs.
    long long dayOffset = 0;
    int previous = 0;
    std::size_t keepFrom = programmes.size() >= 2 ? programmes.size() - 2 : 0;
    for (std::size_t i = 0; i < programmes.size(); ++i) {
        const int start = StartSeconds(programmes[i].Zacatek);
        if (i > 0 && start < previous) dayOffset += kDayMilliseconds;
        previous = start;
        if (dayOffset + start * 1000LL > now) {
            keepFrom = i > 0 ? i - 1 : 0;
            break;
        }
    }
    programmes.erase(programmes.begin(), programmes.begin() + static_cast<long>(keepFrom));
}

void ComputeDurations(std::vector<TTPorad_Separ>& programmes) {
    for (std::size_t i = 0; i < programmes.size(); ++i) {
        if (i + 1 == programmes.size()) {
            programmes[i].Delka = 0;
            break;
        }
        const int start = StartSeconds(programmes[i].Zacatek);
        const int next = StartSeconds(programmes[i + 1].Zacatek);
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
    for (TTPorad_Separ& programme : programmes) programme.Stanice = channelName;
    count = static_cast<int>(programmes.size());
}
