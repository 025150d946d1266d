/*
 * Tests the query, error and slow-statement logs of a TSQL connection against the fixture's
 * server, and the moving of oversized logs by ArmSqlLog. Log file names are set before SqlOpen;
 * SqlClose clears them, so statements after a reopen are not written. Each log's whole text is
 * matched with regular expressions built from kStamp.
 */
#include "tests/db/db_test_support.h"

#include "common/cp1250.h"

#include <regex>

namespace fs = std::filesystem;

namespace {

class SqlLogTest : public DbTest {};

// " * <D.M.YYYY H:MM:SS>" as every entry begins.
const std::string kStamp = R"( \* <\d{1,2}\.\d{1,2}\.\d{4} \d{1,2}:\d{2}:\d{2}>)";

} // namespace

TEST_F(SqlLogTest, StatementsAndFailuresAreWrittenWhileArmed) {
    TSQL sql;
    sql.QueryLog.FileName = (dir / "query.log").string();
    sql.QueryLog.Prefix = "kind";
    sql.ErrorLog.FileName = (dir / "error.log").string();
    std::string error;
    ASSERT_EQ(OpenTestDatabase(sql, error), 0) << error;
    EXPECT_EQ(sql.QueryLog.SlowThreshold, 3);
    EXPECT_EQ(sql.ErrorLog.SlowThreshold, 3);
    ASSERT_EQ(SqlQuery(sql, "SELECT 1"), 0);
    // A server error returns 2 and is written to both the query log and the error log.
    ASSERT_EQ(SqlQuery(sql, "SELECT * FROM hl_missing"), 2);
    EXPECT_EQ(SqlClose(sql), 0);
    EXPECT_EQ(sql.QueryLog.FileName, "");
    EXPECT_EQ(sql.ErrorLog.FileName, "");
    ASSERT_EQ(OpenTestDatabase(sql, error), 0) << error;
    ASSERT_EQ(SqlQuery(sql, "SELECT 2"), 0); // disarmed: not written

    const std::string start = kStamp + R"( <IP: [0-9.]*> <kind>\n)";
    const std::string missing = "Table 'hl_test.hl_missing' doesn't exist";
    // The query log must hold exactly three entries: SELECT 1 ending in OK with its time as
    // seconds, a comma and three decimals, then the failed statement twice, each with the stamp,
    // address, prefix and server's error text.
    const std::regex query("^" + start + R"(SELECT 1\n)" + kStamp +
                           std::string(R"( OK <čas: \d+,\d{3} s>\n\n)"_cz) +
                           // the failed statement and its repetition
                           "(" + start + R"(SELECT \* FROM hl_missing\n)" + kStamp +
                           " ERROR: " + missing + R"(\n\n){2}$)");
    EXPECT_TRUE(std::regex_match(ReadBytes(dir / "query.log"), query))
        << ReadBytes(dir / "query.log");
    // Error log entries have no prefix, only stamp and address, and the failed statement appears
    // once.
    const std::regex failed("^" + kStamp + R"( <IP: [0-9.]*>\nSELECT \* FROM hl_missing\n)" +
                            kStamp + " ERROR: " + missing + R"(\n\n$)");
    EXPECT_TRUE(std::regex_match(ReadBytes(dir / "error.log"), failed))
        << ReadBytes(dir / "error.log");
}

TEST_F(SqlLogTest, SlowStatementsGoToTheSlowLog) {
    TSQL sql;
    sql.SlowLog.FileName = (dir / "slow.log").string();
    std::string error;
    ASSERT_EQ(OpenTestDatabase(sql, error), 0) << error;
    sql.SlowLog.SlowThreshold = 0; // every statement that takes a millisecond is slow
    ASSERT_EQ(SqlQuery(sql, "SELECT SLEEP(0.05)"), 0);
    // LastDuration is in seconds, so the 50 ms sleep gives at least 0.05; a value counted in
    // milliseconds (50) would fail the upper bound.
    EXPECT_GE(sql.LastDuration, 0.05);
    EXPECT_LT(sql.LastDuration, 5.0);
    const std::string text = ReadBytes(dir / "slow.log");
    EXPECT_NE(text.find("\nSELECT SLEEP(0.05)\n"), std::string::npos) << text;
    // A duration under one second prints as "0," followed by decimals, with a comma as the
    // separator.
    EXPECT_NE(text.find(std::string("> OK <čas: 0,"_cz)), std::string::npos) << text;
}

TEST_F(SqlLogTest, ArmingMovesAnOversizedLogToTheFirstFreeNumber) {
    const fs::path file = dir.write("query.log", std::string(100, 'x'));
    dir.write("query.000", "older");
    TSQL_Login log;
    log.FileName = file.string();
    log.MaxSize = 100; // not larger yet
    // A file exactly MaxSize bytes long stays in place; it is moved only when it is larger.
    ArmSqlLog(log);
    EXPECT_TRUE(fs::exists(file));
    log.MaxSize = 99;
    // At 100 bytes against 99 the file is moved; query.000 already exists, so the next free
    // number, 001, is used and the older file is left as it was.
    ArmSqlLog(log);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadBytes(dir / "query.000"), "older");
    EXPECT_EQ(ReadBytes(dir / "query.001"), std::string(100, 'x'));

    TSQL_Login off;
    // Return codes: 1 when the log has no file name, 2 when the file cannot be opened because its
    // folder is missing.
    EXPECT_EQ(WriteSqlLogError(off, Now(), "x"), 1);
    TSQL_Login unwritable;
    unwritable.FileName = (dir / "no-folder" / "q.log").string();
    EXPECT_EQ(WriteSqlLogError(unwritable, Now(), "x"), 2);
}
