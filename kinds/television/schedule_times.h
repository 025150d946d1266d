#pragma once
// What every schedule reader does with the programmes it has read: the ones already over are
// dropped and the length of each is worked out from the start of the next.

#include <string_view>
#include <vector>

#include "kinds/television/tv_programme.h"

// Seconds since midnight of a start text; a text that is not a time counts as midnight.
int StartSeconds(std::string_view zacatek);
// Whether the start text is a time of day at all ("24:00:00" is midnight). A programme whose
// start cannot be read has no place in the day: it neither begins a new day nor runs now.
bool IsReadableStart(std::string_view zacatek);

// Each programme's start in seconds from the midnight the list begins on, or -1 when it cannot
// be read. The list runs in broadcast order and may pass midnight: a start earlier than the
// readable one before it lies on the next day.
std::vector<long long> BroadcastSeconds(const std::vector<TTPorad_Separ>& programmes);

// Minutes between two times of day given in seconds since midnight: the absolute difference in
// minutes, rounded to the nearest whole minute, halves to the even neighbour.
int MinutesBetween(int fromSeconds, int toSeconds);

// Drops the programmes in front of the one running now. The list runs in broadcast order and may
// pass midnight (BroadcastSeconds). The first programme that starts later than the current time
// of day is found; the kept list begins with the readable programme before it, the one running
// now (with the list's first programme when none has begun). When nothing starts later, the kept
// list begins with the second-to-last readable programme (the only one when just one can be read,
// the second-to-last programme when none can). Programmes whose start cannot be read are passed
// over in the search.
void DropPastProgrammes(std::vector<TTPorad_Separ>& programmes);

// Delka of each programme: the minutes until the start of the next one, also across midnight;
// 0 for the last programme and for one whose next programme starts at the same minute.
void ComputeDurations(std::vector<TTPorad_Separ>& programmes);

// The common start of every reader: no programmes, count 0, the input split into the channel
// name and the page.
TReaderParts StartReading(std::string_view input, std::vector<TTPorad_Separ>& programmes,
                          int& count);

// The common end of every reader: DropPastProgrammes, ComputeDurations, the channel name into
// every Stanice, `count` set to the number of programmes.
void FinishSchedule(std::string_view channelName, std::vector<TTPorad_Separ>& programmes,
                    int& count);
