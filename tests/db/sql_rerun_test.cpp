// Sending a statement again after a lost connection: never a change the server may have applied.

#include "tests/db/db_test_support.h"

namespace {

class SqlRerunTest : public DbTest {};

std::string Count(TSQL& sql) {
    if (SqlQuery(sql, "SELECT COUNT(*) FROM hl_rerun") != 0) return "?";
    return SqlValue(sql, 0, 0);
}

TEST_F(SqlRerunTest, ChangeWhoseAnswerIsLostIsAppliedOnce) {
    const std::unique_ptr<TcpProxy> proxy = ProxyToTestServer();
    ASSERT_TRUE(proxy);
    TSQL sql;
    std::string error;
    ASSERT_EQ(OpenTestDatabaseAt(sql, proxy->port(), error), 0) << error;
    ASSERT_EQ(SqlQuery(sql, "DROP TABLE IF EXISTS hl_rerun"), 0);
    ASSERT_EQ(SqlQuery(sql, "CREATE TABLE hl_rerun (id INT AUTO_INCREMENT PRIMARY KEY, note "
                            "VARCHAR(20))"),
              0);

    // The server carries out the insert; its answer never arrives (client error 2013).
    proxy->DropAnswerTo("hl-first");
    EXPECT_EQ(SqlQuery(sql, "INSERT INTO hl_rerun (note) VALUES ('hl-first')"), 2);
    EXPECT_EQ(Count(sql), "1"); // a read on the broken connection reconnects

    // A read whose answer is lost is simply asked again.
    proxy->DropAnswerTo("hl-read");
    ASSERT_EQ(SqlQuery(sql, "  /* hl-read */ (SELECT COUNT(*) FROM hl_rerun)"), 0);
    EXPECT_EQ(SqlValue(sql, 0, 0), "1");

    // After a lost answer the connection is gone: the next change cannot have reached the server
    // (client error 2006) and goes once more on a new connection.
    proxy->DropAnswerTo("hl-second");
    EXPECT_EQ(SqlQuery(sql, "UPDATE hl_rerun SET note = 'hl-second'"), 2);
    ASSERT_EQ(SqlQuery(sql, "INSERT INTO hl_rerun (note) VALUES ('hl-third')"), 0);
    ASSERT_EQ(SqlQuery(sql, "SELECT note FROM hl_rerun ORDER BY id"), 0);
    ASSERT_EQ(sql.RowCount, 2);
    EXPECT_EQ(SqlValue(sql, 0, 0), "hl-second");
    EXPECT_EQ(SqlValue(sql, 1, 0), "hl-third");
    EXPECT_EQ(SqlQuery(sql, "DROP TABLE hl_rerun"), 0);
}

TEST(SqlReadStatement, OnlyReadingStatementsCount) {
    const std::pair<const char*, bool> cases[] = {
        {"SELECT 1", true},
        {"  select * from t", true},
        {"(SELECT 1) UNION (SELECT 2)", true},
        {"/* note */ SHOW TABLES", true},
        {"-- note\nDESCRIBE t", true},
        {"# note\ndesc t", true},
        {"EXPLAIN SELECT 1", true},
        {"INSERT INTO t VALUES (1)", false},
        {"UPDATE t SET a = 1", false},
        {"SELECTED", false},
        {"/*!50000 INSERT */ INTO t VALUES (1)", false},
        {"/* never closed SELECT", false},
        {"", false},
    };
    for (const auto& [statement, read] : cases)
        EXPECT_EQ(SqlIsReadStatement(statement), read) << statement;
}

} // namespace
