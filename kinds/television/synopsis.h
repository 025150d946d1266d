#pragma once
// The synopsis of one programme, read from its detail page (Odkaz).

#include <atomic>
#include <string>
#include <string_view>

#include "kinds/television/tv_programme.h"

// Downloads the programme's detail page and cuts its synopsis out, by the site family of the
// programme's channel (Stanice). Empty when the programme has no Odkaz, the channel is not one of
// TvChannels, the download fails or the page lacks the synopsis markers.
std::string ReadSynopsis(const TTPorad_Separ& programme);
// The same, given up (empty) once `stop` is set.
std::string ReadSynopsis(const TTPorad_Separ& programme, const std::atomic<bool>& stop);

// The synopsis in a detail page of the site of the channel; empty when the markers are missing.
std::string SynopsisFromPage(TvSite site, std::string_view page, std::string_view title);
