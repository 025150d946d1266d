// The access layer reading a whole result: 10 000 rows of 8 columns, every cell read as text.

#include "db/sql.h"
#include "tests/support/mariadb/mariadb_server.h"

#include <benchmark/benchmark.h>

namespace {

// Matches the seq_1_to_10000 rows that are inserted; the full query is checked against it.
constexpr int kRows = 10000;

// The connection to the bench database with its table filled once; nullptr when no server.
TSQL* Connection(std::string& error) {
    // The statics build the table on the first call and share the open connection with both
    // benchmarks. A failure is kept, so later calls report it without trying again.
    static TSQL sql;
    static bool ready = false;
    static std::string failure;
    if (!ready && failure.empty()) {
        const TestServer s = ReadTestServer();
        if (!s.ok) {
            failure = "no test server: start tests/support/mariadb/start.sh and set HL_MARIADB_ENV";
        } else if (SqlOpen(sql, s.host, s.user, failure, s.port, "hl_bench", s.password) == 0) {
            const char* statements[] = {
                "DROP TABLE IF EXISTS bench_rows",
                "CREATE TABLE bench_rows (id INT PRIMARY KEY, name VARCHAR(40), place VARCHAR(60), "
                "amount INT, price DECIMAL(10,2), at DATETIME, ratio DOUBLE, note TEXT)",
                "INSERT INTO bench_rows SELECT seq, CONCAT('polozka ', seq), "
                "CONCAT('Sklad ', seq % 17), seq * 3, seq / 7, "
                "'2026-12-12 08:00:00' + INTERVAL seq MINUTE, seq / 3.0, REPEAT('x', seq % 50) "
                "FROM seq_1_to_10000",
            };
            // Each statement runs even after an earlier one failed, so failure holds the text of
            // the last statement that failed.
            for (const char* s : statements)
                if (SqlQuery(sql, s) != 0) failure = std::string("failed: ") + s;
            // The connection counts as ready only when every statement succeeded. It stays open
            // for the rest of the process.
            ready = failure.empty();
        }
    }
    error = failure;
    return ready ? &sql : nullptr;
}

void BM_QueryAndReadEveryCell(benchmark::State& state) {
    std::string error;
    TSQL* sql = Connection(error);
    if (!sql) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A short result is treated as a failed query, so the row loop below always reads 10 000
        // rows.
        if (SqlQuery(*sql, "SELECT * FROM bench_rows") != 0 || sql->RowCount != kRows) {
            state.SkipWithError("query failed");
            return;
        }
        // The byte count runs on across iterations; DoNotOptimize after the loop keeps every
        // SqlValue call from being dropped.
        for (int r = 0; r < sql->RowCount; ++r)
            for (int c = 0; c < sql->ColumnCount; ++c) bytes += SqlValue(*sql, r, c).size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_QueryAndReadEveryCell)->Unit(benchmark::kMillisecond)->UseRealTime();

// The share of the time spent in the server and the client library.
void BM_QueryOnly(benchmark::State& state) {
    std::string error;
    TSQL* sql = Connection(error);
    if (!sql) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Same query as above without reading the cells, so the difference between the two timings is
    // the cost of reading every cell.
    for (auto _ : state)
        if (SqlQuery(*sql, "SELECT * FROM bench_rows") != 0) {
            state.SkipWithError("query failed");
            return;
        }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_QueryOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
