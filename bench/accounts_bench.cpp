// The household accounts from 100 000 bookings of a year: connecting, the three queries with
// every row read, closing, and the spoken phrase assembled on the default sound set.

#include "common/datetime.h"
#include "db/sql.h"
#include "kinds/accounts/accounts_reader.h"
#include "kinds/accounts/say_accounts.h"
#include "platform/audio.h"
#include "speech/wavy.h"
#include "tests/support/mariadb/mariadb_server.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int kBookings = 100000;
constexpr char kDatabase[] = "faktura_bench";

// Fills the bench database once; the error text, empty on success.
std::string PrepareDatabase(const TestServer& s) {
    TSQL sql;
    std::string error;
    if (SqlOpen(sql, s.host, s.user, error, s.port, "hl_bench", s.password) != 0) return error;
    const char* statements[] = {
        "DROP DATABASE IF EXISTS faktura_bench",
        "CREATE DATABASE faktura_bench",
        "USE faktura_bench",
        "CREATE TABLE kategorie (kategorie INT, podkategorie INT, nazev VARCHAR(40), "
        "rozpocet DOUBLE)",
        "INSERT INTO kategorie VALUES (1, 1, 'Jidlo', 6000), (2, 1, 'Najem', 12000)",
        "CREATE TABLE domucto (rok INT, cislo INT, datum DATE, nazev VARCHAR(80), cena DOUBLE, "
        "kategorie INT, podkategorie INT, prognoza CHAR(1))",
        // A year of bookings, about 270 a day; every seventh income, every third food, every
        // fifth running.
        "INSERT INTO domucto SELECT 2026, seq, '2026-01-01' + INTERVAL (seq % 365) DAY, "
        "CONCAT('polozka ', seq), 10 + seq % 900, IF(seq % 7 = 0, -1, 1 + seq % 2), "
        "IF(seq % 3 = 0, 1, 2), IF(seq % 5 = 0, '1', '0') FROM seq_1_to_100000",
    };
    for (const char* statement : statements)
        if (SqlQuery(sql, statement) != 0) return std::string("failed: ") + statement;
    SqlClose(sql);
    return {};
}

void BM_AccountsStartToPhrase(benchmark::State& state) {
    const TestServer s = ReadTestServer();
    static const std::string failure =
        s.ok ? PrepareDatabase(s) : "no test server: start tests/support/mariadb/start.sh";
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    RecordingAudio audio;
    SetAudioBackend(&audio);
    TWavy speech;
    speech.Open(std::filesystem::path(HL_PROGRAM_DIR) / "Wav" / "acapela", false, false);
    const TDateTime today = EncodeDate(2026, 6, 10);
    TSQL sql;
    for (auto _ : state) {
        std::string error;
        TAccounts accounts;
        if (SqlOpen(sql, s.host, s.user, error, s.port, kDatabase, s.password) != 0 ||
            ReadAccounts(sql, today, accounts) != arOk) {
            state.SkipWithError("reading failed");
            break;
        }
        SqlClose(sql);
        SayAccounts(speech, accounts, today);
        benchmark::DoNotOptimize(speech.Items().size());
    }
    SetAudioBackend(nullptr);
    state.SetItemsProcessed(state.iterations() * kBookings);
}
BENCHMARK(BM_AccountsStartToPhrase)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
