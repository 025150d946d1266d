// A server that stops answering: every call ends within the configured time, and the window's
// event loop keeps running meanwhile.

#include "tests/db/db_test_support.h"

#include "common/servers.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

class SqlWaitTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Through the file, as a user would set it.
        dir.write("Servery.ini", "[Databaze]\r\nCasPripojeni=1\r\nCasOdpovedi=1\r\n");
        LoadServers(dir.path());
        ASSERT_EQ(Servers().Databaze.CasOdpovedi, 1);
    }
    void TearDown() override {
        SetServers(DefaultServers());
        DbTest::TearDown();
    }

    // Runs `call` with a 20 ms timer on this (the window's) thread; the number of its ticks.
    template <class Call> int TicksDuring(Call call) {
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(20);
        call();
        return ticks;
    }
};

TEST_F(SqlWaitTest, ResultStoppingHalfwayEndsWithinTheTimeoutWhileTheWindowRuns) {
    const std::unique_ptr<TcpProxy> proxy = ProxyToTestServer();
    ASSERT_TRUE(proxy);
    TSQL sql;
    std::string error;
    ASSERT_EQ(OpenTestDatabaseAt(sql, proxy->port(), error), 0) << error;

    // Events handled while the statement waits must not reach the busy connection.
    int nestedQuery = -1, nestedClose = -1, nestedOpen = -1;
    QTimer::singleShot(300, [&] {
        nestedQuery = SqlQuery(sql, "SELECT 1");
        nestedClose = SqlClose(sql);
        std::string nestedError;
        nestedOpen = OpenTestDatabase(sql, nestedError);
    });

    // About 2 MB of rows; the server's bytes stop after the first 100 kB for 15 s.
    proxy->StallServerAfter(100000, 15s);
    QElapsedTimer clock;
    clock.start();
    int code = -1;
    const int ticks = TicksDuring(
        [&] { code = SqlQuery(sql, "SELECT seq, REPEAT('x', 1000) FROM seq_1_to_2000"); });
    const qint64 elapsed = clock.elapsed();

    EXPECT_EQ(code, 3); // storing the result failed
    EXPECT_GE(elapsed, 900);
    EXPECT_LT(elapsed, 5000);
    EXPECT_GE(ticks, static_cast<int>(elapsed / 20 / 2)) << elapsed << " ms";
    EXPECT_EQ(nestedQuery, 2);
    EXPECT_EQ(nestedClose, 1);
    EXPECT_EQ(nestedOpen, 12);
    EXPECT_EQ(sql.Info.Database, Server().database); // still the same connection

    // The next statement gets a fresh connection.
    ASSERT_EQ(SqlQuery(sql, "SELECT 7"), 0);
    EXPECT_EQ(SqlValue(sql, 0, 0), "7");
    EXPECT_EQ(SqlClose(sql), 0);
}

TEST_F(SqlWaitTest, SilentServerWhileConnectingCostsOneTimeoutWhileTheWindowRuns) {
    const std::unique_ptr<TcpProxy> proxy = ProxyToTestServer();
    ASSERT_TRUE(proxy);
    // The first connection never gets the server's greeting; the next attempt goes through.
    proxy->StallServerAfter(0, 15s);
    TSQL sql;
    std::string error;
    int code = -1;
    QElapsedTimer clock;
    clock.start();
    const int ticks = TicksDuring([&] { code = OpenTestDatabaseAt(sql, proxy->port(), error); });
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(code, 0) << error;
    EXPECT_GE(elapsed, 900);
    EXPECT_LT(elapsed, 5000);
    EXPECT_GE(ticks, static_cast<int>(elapsed / 20 / 2)) << elapsed << " ms";
    ASSERT_EQ(SqlQuery(sql, "SELECT 7"), 0);
    EXPECT_EQ(SqlValue(sql, 0, 0), "7");
}

} // namespace
