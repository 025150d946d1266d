#pragma once
// The schedule readers: one per site family, each cutting today's programmes of a channel out
// of the channel's schedule page by markers.
//
// A reader's input is ReaderInput(channel name, page): the channel name, ChannelPageSeparator,
// then the page text (Windows-1250, as DownloadText gives it). A reader fills `programmes` in
// broadcast order with the programmes from the one running now on (FinishSchedule), sets `count`
// to their number and returns true; it returns false, with no programmes, when the page lacks
// the markers of its schedule. A row that lacks its own markers gives an empty programme. Every
// reader takes time linear in the length of the page.

#include <string>
#include <string_view>
#include <vector>

#include "kinds/television/tv_programme.h"

// Chooses the reader by what the input holds ("<BR>" and "<br>" removed first), trying in this
// order: "Česká televize", "Prima ZOOM", "Kino Svět", "National Geographic",
// "TelevizeSpektrum", "SpektrumHome" (the channel name takes part in the test). False when none
// occurs, when the page is empty, or when the reader fails.
bool ReadChannelSchedule(std::string_view input, std::vector<TTPorad_Separ>& programmes,
                         int& count);

// The page as the readers take it: every "<BR>", then every "<br>", removed, in place.
void PrepareSchedulePage(std::string& page);
// ReadChannelSchedule of the channel name and a page that PrepareSchedulePage has made ready,
// without a copy of the page: the page is only read, so the channels that share one read it in
// turn. A reader holds at most about one more page's worth of text besides it.
bool ReadPreparedSchedule(std::string_view channelName, std::string_view page,
                          std::vector<TTPorad_Separ>& programmes, int& count);

// Downloads the schedule page of channel 0-9 (TvChannels) and reads it with ReadChannelSchedule.
// False for another channel number, a failed download or a page that cannot be read.
bool LoadChannelSchedule(int channel, std::vector<TTPorad_Separ>& programmes, int& count);

// Czech Television: one page for its five channels. Today's schedule lies between the first two
// occurrences of today's heading ("sobota 12. 12. 2026"); its pieces are given to the channels
// whose codes they contain ("ct1", "ct2", "ct24", "ctsport", "ctart" and "decko"), the texts
// themselves left as they are; the channel's rows open with `<span class="programmeTime">` or
// "právě běží " and begin with a time. At most 101 rows.
bool ReadCtSchedule(std::string_view input, std::vector<TTPorad_Separ>& programmes, int& count);

// Prima ZOOM: the part of the page from `<h3><span>Prima ZOOM</span></h3>` to the following
// `<h3><span>Prima Love</span></h3>`, a row at each `<div class="bd-start-time">`.
bool ReadPrimaZoomSchedule(std::string_view input, std::vector<TTPorad_Separ>& programmes,
                           int& count);

// Kino Svět: each `<div class="program">` in front of `<div id="calendar">` up to its "</h2>".
// A page without programmes reads as an empty schedule; an empty page fails.
bool ReadKinoSvetSchedule(std::string_view input, std::vector<TTPorad_Separ>& programmes,
                          int& count);

// National Geographic: from "DNES" to the following `<li class="NatGeoNetwork">`, a row at each
// `<li class="ScheduleDayHour">`. The page gives twelve-hour times without the half of the day:
// a start earlier than the one before is moved on by twelve hours.
bool ReadNatGeoSchedule(std::string_view input, std::vector<TTPorad_Separ>& programmes, int& count);

// Spektrum and Spektrum Home: the table behind today's date ("12 prosince"), one programme per
// "<tr>" row after the heading row.
bool ReadSpektrumSchedule(std::string_view input, std::vector<TTPorad_Separ>& programmes,
                          int& count);

// The readers above on the channel name and the page apart (the page as ReaderInput would hold
// it): what they do once they have split their input.
namespace tv {
bool ReadCt(std::string_view name, std::string_view page, std::vector<TTPorad_Separ>& programmes,
            int& count);
bool ReadPrimaZoom(std::string_view name, std::string_view page,
                   std::vector<TTPorad_Separ>& programmes, int& count);
bool ReadKinoSvet(std::string_view name, std::string_view page,
                  std::vector<TTPorad_Separ>& programmes, int& count);
bool ReadNatGeo(std::string_view name, std::string_view page,
                std::vector<TTPorad_Separ>& programmes, int& count);
bool ReadSpektrum(std::string_view name, std::string_view page,
                  std::vector<TTPorad_Separ>& programmes, int& count);
} // namespace tv
