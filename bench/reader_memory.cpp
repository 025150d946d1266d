// Peak memory of one page reader, from the download to its result: reader_memory FOLDER READER
// [ARGUMENT]. The servers come from FOLDER/Servery.ini, the clock from HLASOVNIK_FIXED_TIME.
// Prints the resident size before the reading, the peak during it (both in kB) and the reader's
// result, one line: "READER before_kB peak_kB result". bench/reader_memory.sh serves the pages
// and relates the peak to the page.
//
// Readers: tv CHANNEL (the schedule of channel 0-9), overview (the ten schedules of the channel
// overview), synopsis CHANNEL URL (a programme's synopsis), forecast (the weather forecast),
// departures URL, journeys URL, leaflet-chapters, leaflet-goods CHAPTER.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/datetime.h"
#include "common/download.h"
#include "common/servers.h"
#include "kinds/departures/departures_reader.h"
#include "kinds/journeys/journeys_reader.h"
#include "kinds/leaflet/leaflet.h"
#include "kinds/television/schedule_readers.h"
#include "kinds/television/synopsis.h"
#include "kinds/television/viewer/tv_overview.h"
#include "kinds/weather/forecast_reader.h"

namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

// Starts the peak anew from the present size.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::string Run(const std::string& reader, int argc, char** argv) {
    const std::string arg1 = argc > 3 ? argv[3] : "";
    const std::string arg2 = argc > 4 ? argv[4] : "";
    if (reader == "tv") {
        std::vector<TTPorad_Separ> programmes;
        int count = 0;
        const bool ok = LoadChannelSchedule(std::atoi(arg1.c_str()), programmes, count);
        return (ok ? "read " : "failed ") + std::to_string(count);
    }
    if (reader == "overview") {
        int read = 0;
        for (const auto& schedule : LoadAllSchedules()) read += schedule.has_value();
        return std::to_string(read) + " channels";
    }
    if (reader == "synopsis") {
        TTPorad_Separ programme;
        programme.Stanice = TvChannels[static_cast<std::size_t>(std::atoi(arg1.c_str()))].Nazev;
        programme.Odkaz = arg2;
        return std::to_string(ReadSynopsis(programme).size()) + " bytes";
    }
    if (reader == "forecast") {
        const TForecast forecast = ReadForecast(DownloadText(Servers().Web.Predpoved + "/"));
        return "status " + std::to_string(forecast.Status);
    }
    if (reader == "departures") {
        std::string page = DownloadText(arg1);
        TDepartureRows rows;
        std::vector<TTOdj_Separ> departures;
        int count = 0;
        const bool ok = ReadDepartureTable(page, rows, departures, count);
        return (ok ? "read " : "failed ") + std::to_string(count);
    }
    if (reader == "journeys") {
        TDoprava result;
        return "code " + std::to_string(ReadJourneysPage(result, DownloadText(arg1)));
    }
    if (reader == "leaflet-chapters") return "chapters " + std::to_string(Albert().LoadChapters());
    if (reader == "leaflet-goods") {
        std::string name;
        std::int32_t count = 0;
        Albert().ProdejnaVybrana = true; // no browser here
        const std::int32_t code = Albert().LoadChapterGoods(std::atoi(arg1.c_str()), name, count);
        return "code " + std::to_string(code) + " goods " + std::to_string(count);
    }
    return "unknown reader";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: reader_memory FOLDER READER [ARGUMENT...]\n", stderr);
        return 2;
    }
    FixClockFromEnvironment();
    LoadServers(argv[1]);
    const std::string reader = argv[2];
    ResetPeak();
    const long before = StatusKb("VmRSS");
    const std::string result = Run(reader, argc, argv);
    std::printf("%s %ld %ld %s\n", reader.c_str(), before, StatusKb("VmHWM"), result.c_str());
    return 0;
}
