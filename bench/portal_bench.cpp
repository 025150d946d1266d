// The resident portal from a busy database: 100 000 logins of ten people, 10 000 messages,
// events and exams each: connecting, every query with its rows read, closing, and the spoken
// phrase assembled on the default sound set.

#include "common/datetime.h"
#include "db/sql.h"
#include "kinds/portal/portal_reader.h"
#include "kinds/portal/portal_speech.h"
#include "platform/audio.h"
#include "speech/wavy.h"
#include "tests/support/mariadb/mariadb_server.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Matches the seq_1_to_100000 rows inserted into login; it sets the items reported per iteration.
constexpr int kLogins = 100000;
constexpr char kDatabase[] = "marela_bench";

// Fills the bench database once; the error text, empty on success.
std::string PrepareDatabase(const TestServer& s) {
    TSQL sql;
    std::string error;
    // The error from SqlOpen is returned as the failure text.
    if (SqlOpen(sql, s.host, s.user, error, s.port, "hl_bench", s.password) != 0) return error;
    // Logins run back from midday in 10-minute steps, 100 000 × 10 min, about 694 days. Every
    // third chat row is unread by anyone, and exams with an odd number have an empty precteno.
    const char* statements[] = {
        "DROP DATABASE IF EXISTS marela_bench",
        "CREATE DATABASE marela_bench",
        "USE marela_bench",
        "CREATE TABLE login (id INT AUTO_INCREMENT PRIMARY KEY, login VARCHAR(30) NOT NULL, "
        "vstup DATETIME NOT NULL)",
        "CREATE TABLE osoby (login VARCHAR(30) PRIMARY KEY, jmeno VARCHAR(40), "
        "prijmeni VARCHAR(40))",
        "CREATE TABLE chat (id INT AUTO_INCREMENT PRIMARY KEY, precteno TEXT)",
        "CREATE TABLE akce (id INT AUTO_INCREMENT PRIMARY KEY, datum DATETIME NOT NULL, "
        "precteno TEXT)",
        "CREATE TABLE zkousky (id INT AUTO_INCREMENT PRIMARY KEY, datum DATE NOT NULL, "
        "cas TIME NOT NULL, osoby TEXT, precteno TEXT)",
        "CREATE TABLE kalendar_log (id INT AUTO_INCREMENT PRIMARY KEY)",
        "INSERT INTO osoby SELECT CONCAT('osoba', seq), 'Jan', CONCAT('Novak ', seq) "
        "FROM seq_0_to_9",
        // Two years of logins, the ten people in turn.
        "INSERT INTO login (login, vstup) SELECT CONCAT('osoba', seq % 10), "
        "'2026-12-12 12:00:00' - INTERVAL (seq * 10) MINUTE FROM seq_1_to_100000",
        "INSERT INTO chat (precteno) SELECT IF(seq % 3 = 0, NULL, ',osoba1,vlastnik,') "
        "FROM seq_1_to_10000",
        "INSERT INTO akce (datum, precteno) SELECT '2026-06-01' + INTERVAL (seq % 400) DAY, "
        "CONCAT(',osoba', seq % 10, ',') FROM seq_1_to_10000",
        "INSERT INTO zkousky (datum, cas, osoby, precteno) SELECT "
        "'2026-06-01' + INTERVAL (seq % 400) DAY, '09:00:00', CONCAT(',osoba', seq % 10, ','), "
        "IF(seq % 2 = 0, CONCAT(',osoba', seq % 10, ','), '') FROM seq_1_to_10000",
        "INSERT INTO kalendar_log SELECT NULL FROM seq_1_to_20",
    };
    // The first statement that fails stops the preparation, and its text becomes the failure.
    for (const char* statement : statements)
        if (SqlQuery(sql, statement) != 0) return std::string("failed: ") + statement;
    SqlClose(sql);
    return {};
}

void BM_PortalStartToPhrase(benchmark::State& state) {
    const TestServer s = ReadTestServer();
    // Being static, the database is prepared only on the first run in the process. Every later run
    // reuses that result, even though the server settings are read again each time.
    static const std::string failure =
        s.ok ? PrepareDatabase(s) : "no test server: start tests/support/mariadb/start.sh";
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    // Speech plays into a RecordingAudio backend instead of a device. The backend is taken back
    // out when the loop ends.
    RecordingAudio audio;
    SetAudioBackend(&audio);
    TWavy speech;
    speech.Open(std::filesystem::path(HL_PROGRAM_DIR) / "Wav" / "acapela", false, false);
    // A fixed moment on the same day as the newest login, 2 h 5 min after it, so the reading and
    // the phrase are the same in every run.
    const TDateTime now = EncodeDate(2026, 12, 12) + EncodeTime(14, 5, 0, 0);
    TSQL sql;
    // Each iteration opens and closes its own connection, so the time includes connecting.
    for (auto _ : state) {
        std::string error;
        TPortalData data;
        if (SqlOpen(sql, s.host, s.user, error, s.port, kDatabase, s.password) != 0 ||
            ReadPortal(sql, "vlastnik", now, data) != 0) {
            state.SkipWithError("reading failed");
            break;
        }
        SqlClose(sql);
        // The phrase is assembled only from the data just read, after the connection is closed.
        SayPortal(speech, data);
        benchmark::DoNotOptimize(speech.Items().size());
    }
    SetAudioBackend(nullptr);
    // Counts 100 000 logins per iteration, so the rate is reported in logins read.
    state.SetItemsProcessed(state.iterations() * kLogins);
}
BENCHMARK(BM_PortalStartToPhrase)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
