// The weather kind's work between its start and the phrase ready to play: the station's reading
// from the database (open, query, close), the forecast page read, the phrase assembled. The page
// reader alone on pages of 100 kB to 10 MB shows that its cost grows with the page linearly.

#include "common/cp1250.h"
#include "common/servers.h"
#include "db/sql.h"
#include "kinds/weather/forecast_reader.h"
#include "kinds/weather/weather_speech.h"
#include "kinds/weather/weather_station.h"
#include "speech/wavy.h"
#include "tests/support/mariadb/mariadb_server.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const TDateTime kToday = EncodeDate(2026, 12, 12);

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The forecast page of the tests (converted to Windows-1250 as a download does), its calendar
// grown with `filler` bytes of other days in front.
std::string ForecastPage(std::size_t filler) {
    std::string page =
        Utf8ToCp1250(ReadFile(std::filesystem::path(HL_WEATHER_FIXTURES) / "predpoved.html"));
    std::string days;
    const std::string other = "<div class=\"den\" title=\"1. 1. Jasno\"><span>Po</span>"
                              "<strong>1</strong>\xB0"
                              "C</div>\n";
    while (days.size() < filler) days += other;
    const std::size_t at = page.find("<span>Jak bylo</span>") + 21;
    return page.insert(at, days);
}

// The station's database "chmu" filled with today's rows of a year of hours; false when no
// server runs.
bool WeatherDatabase(std::string& error) {
    static int state = 0; // 0 not tried, 1 ready, 2 failed
    static std::string failure;
    if (state == 0) {
        const TestServer s = ReadTestServer();
        TSQL sql;
        if (!s.ok) {
            failure = "no test server: start tests/support/mariadb/start.sh and set HL_MARIADB_ENV";
        } else if (SqlOpen(sql, s.host, s.user, failure, s.port, "hl_bench", s.password) == 0) {
            const char* statements[] = {
                "DROP DATABASE IF EXISTS chmu",
                "CREATE DATABASE chmu",
                "CREATE TABLE chmu.metdata (stanice INT, rok INT, mesic INT, den INT, datum DATE, "
                "hodina INT, teplota DECIMAL(5,1), vlhkost DECIMAL(5,1), vitr_smer VARCHAR(3), "
                "vitr_rychlost INT, oblacnost VARCHAR(5))",
                // A year of hourly readings of three stations.
                "INSERT INTO chmu.metdata SELECT 1 + seq % 3, YEAR(d), MONTH(d), DAY(d), d, "
                "HOUR(t), CAST(seq % 20 AS SIGNED) - 5, IF(seq % 7 = 0, 0, 40 + seq % 50), 'S', "
                "seq % 12, "
                "CONCAT(seq % 9, '/8') FROM (SELECT seq, DATE('2026-01-01' + INTERVAL seq DIV 3 "
                "HOUR) AS d, '2026-01-01' + INTERVAL seq DIV 3 HOUR AS t FROM seq_0_to_26279) r",
            };
            for (const char* statement : statements)
                if (SqlQuery(sql, statement) != 0) failure = std::string("failed: ") + statement;
            SqlClose(sql);
            if (failure.empty()) {
                TServery servers = DefaultServers();
                servers.Pocasi = {s.host, s.port, s.user, s.password};
                SetServers(servers);
            }
        }
        state = failure.empty() ? 1 : 2;
    }
    error = failure;
    return state == 1;
}

// WeatherDatabase, or the benchmark skipped with the reason.
bool WeatherDatabaseFor(benchmark::State& state) {
    std::string error;
    if (WeatherDatabase(error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void BM_ReadStation(benchmark::State& state) {
    if (!WeatherDatabaseFor(state)) return;
    TSQL sql;
    for (auto _ : state) {
        TWeatherReading reading;
        if (ReadWeatherStation(sql, kToday, reading) != wsOk) {
            state.SkipWithError("no reading");
            return;
        }
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(BM_ReadStation)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadForecast(benchmark::State& state) {
    const std::string page = ForecastPage(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const TForecast forecast = ReadForecast(page, kToday);
        if (forecast.Status != 0) {
            state.SkipWithError("forecast not read");
            return;
        }
        benchmark::DoNotOptimize(forecast);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_ReadForecast)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);

// From the start of the reading to the phrase assembled (the forecast page already downloaded).
void BM_ReadingToPhrase(benchmark::State& state) {
    if (!WeatherDatabaseFor(state)) return;
    const std::string page = ForecastPage(0);
    TWavy speech;
    speech.Open(HL_SOUNDSET_DIR, false, false);
    TSQL sql;
    for (auto _ : state) {
        TWeatherReading reading;
        if (ReadWeatherStation(sql, kToday, reading) != wsOk) {
            state.SkipWithError("no reading");
            return;
        }
        speech.BeginPhrase();
        AddWeather(speech, reading, 12, ReadForecast(page, kToday));
        benchmark::DoNotOptimize(speech.Items().size());
    }
}
BENCHMARK(BM_ReadingToPhrase)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
