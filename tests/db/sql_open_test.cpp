/*
 * Tests SqlOpen, SqlQuery and SqlClose against the fixture's server. The cases cover what an open
 * connection describes, the codes and client texts of failures, and when the local server is
 * started. They also cover reconnection after a killed connection, failed statements, a missing
 * client library and progress without a view. MySqlClient().connectCalls counts the client's
 * connection attempts, so cases read it before and after a call to learn how many attempts it
 * made.
 */
#include "tests/db/db_test_support.h"

#include "common/cp1250.h"
#include "db/mysql_binding.h"

#include <unistd.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

class SqlOpenTest : public DbTest {};

} // namespace

TEST_F(SqlOpenTest, OpensDescribesAndCloses) {
    TSQL sql;
    std::string error;
    ASSERT_EQ(OpenTestDatabase(sql, error), 0) << error;
    EXPECT_TRUE(sql.WaitCursor);
    EXPECT_EQ(sql.Info.Host, "127.0.0.1"); // from "127.0.0.1 via TCP/IP"
    EXPECT_EQ(sql.Info.Database, Server().database);
    EXPECT_EQ(sql.Info.User, Server().user);
    EXPECT_EQ(sql.Info.Port, Server().port);
    EXPECT_EQ(sql.Charset.Names, "cp1250");
    EXPECT_EQ(sql.Charset.Collation, "cp1250_general_ci");

    // The character set is in force on the connection.
    ASSERT_EQ(SqlQuery(sql, "SELECT @@character_set_client, @@character_set_connection, "
                            "@@character_set_results, @@collation_connection, DATABASE()"),
              0);
    EXPECT_EQ(SqlValue(sql, 0, 0), "cp1250");
    EXPECT_EQ(SqlValue(sql, 0, 1), "cp1250");
    EXPECT_EQ(SqlValue(sql, 0, 2), "cp1250");
    EXPECT_EQ(SqlValue(sql, 0, 3), "cp1250_general_ci");
    EXPECT_EQ(SqlValue(sql, 0, 4), Server().database);

    // Opening again closes the open database first.
    ASSERT_EQ(SqlQuery(sql, "SELECT CONNECTION_ID()"), 0);
    const std::string first = SqlValue(sql, 0, 0);
    ASSERT_EQ(OpenTestDatabase(sql, error), 0) << error;
    ASSERT_EQ(SqlQuery(sql, "SELECT CONNECTION_ID()"), 0);
    // A different connection ID shows that the second open made a fresh connection instead of
    // keeping the first.
    EXPECT_NE(SqlValue(sql, 0, 0), first);

    EXPECT_EQ(SqlClose(sql), 0);
    EXPECT_TRUE(sql.Info.Database.empty());
    EXPECT_EQ(sql.Handle, nullptr);
    // A second close also returns 0, and a statement on the closed TSQL returns 2, the same code
    // as a server's error.
    EXPECT_EQ(SqlClose(sql), 0); // nothing open
    EXPECT_EQ(SqlQuery(sql, "SELECT 1"), 2);
}

TEST_F(SqlOpenTest, FailuresGiveTheirCodesAndClientTexts) {
    const TestServer& s = Server();
    ASSERT_TRUE(s.ok);
    // The script exits at once, so a start attempt succeeds but brings up no server.
    const fs::path stub = WriteScript(dir, "mariadbd", "exit 0");
    const fs::path notProgram = dir.write("mysqld", "text");
    fs::create_directory(dir / "data");
    const int closed = ClosedPort();
    struct Case {
        const char* what;
        std::string password, database;
        int port;
        fs::path exe; // the local server executable ("" = none found)
        int code;
        std::string error; // start of the error text
        int attempts;
    };
    // Wrong password, unknown database or a refused port give 4 after 4 attempts. When the server
    // is down and the executable is missing or cannot run, SqlOpen stops after one attempt with
    // SqlStartLocalServer's codes, 1 and 3. An empty database name gives 11 before any attempt.
    const Case cases[] = {
        {"wrong password", "spatne", s.database, s.port, stub, 4,
         "Access denied for user 'hl'@'127.0.0.1'", 4},
        {"missing database", s.password, "hl_chybi", s.port, stub, 4, "Unknown database 'hl_chybi'",
         4},
        {"closed port", s.password, s.database, closed, stub, 4,
         "Can't connect to server on '127.0.0.1'", 4},
        {"server down, executable missing", s.password, s.database, closed, "", 1,
         "Can't connect to server on '127.0.0.1'", 1},
        {"server down, executable does not start", s.password, s.database, closed, notProgram, 3,
         "Can't connect to server on '127.0.0.1'", 1},
        {"no database name", s.password, "", s.port, stub, 11, "DB=\"\"", 0},
    };
    for (const Case& c : cases) {
        // The places are replaced for every case; the configuration names an empty data folder, so
        // that folder is not in use.
        SetLocalServerPlaces(c.exe.empty() ? NoPlaces()
                                           : PlacesWithServer(dir, c.exe, dir / "data"));
        TSQL sql;
        std::string error;
        const int before = MySqlClient().connectCalls;
        EXPECT_EQ(SqlOpen(sql, s.host, s.user, error, c.port, c.database, c.password), c.code)
            << c.what;
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what << ": " << error;
        EXPECT_EQ(MySqlClient().connectCalls - before, c.attempts) << c.what;
        // Every failure leaves the TSQL closed, with no database and no handle.
        EXPECT_TRUE(sql.Info.Database.empty()) << c.what;
        EXPECT_EQ(sql.Handle, nullptr) << c.what;
    }
}

// The server of this computer is started only when it is the one asked for, nothing answers
// there, and no server works on its data folder.
TEST_F(SqlOpenTest, LocalServerStartsOnlyWhenThisComputersServerIsDown) {
    const TestServer& s = Server();
    ASSERT_TRUE(s.ok);
    ASSERT_FALSE(s.dataDir.empty());
    const fs::path marker = dir / "started";
    const fs::path stub = WriteScript(dir, "mariadbd", "echo started > '" + marker.string() + "'");
    char host[256] = {};
    // The pid files below are named after this computer's host name; the buffer keeps a final
    // zero, so a cut-off name still ends.
    gethostname(host, sizeof host - 1);
    const std::string pidFile = std::string(host) + ".pid";
    fs::create_directory(dir / "free");
    dir.write("free/" + pidFile, "2147483646\n"); // left by a server that has ended
    fs::create_directory(dir / "busy");
    // This process's own pid marks the busy folder as used by a live process.
    dir.write("busy/" + pidFile, std::to_string(getpid()) + "\n");
    const int closed = ClosedPort();
    struct Case {
        const char* what;
        std::string host;
        int port;
        std::string password;
        fs::path dataDir; // "" = the configuration names none
        bool started;
    };
    const Case cases[] = {
        {"nothing listens here", "127.0.0.1", closed, s.password, dir / "free", true},
        {"nothing listens here (IPv6)", "::1", closed, s.password, dir / "free", true},
        {"another computer", "127.0.0.2", closed, s.password, dir / "free", false},
        {"wrong password", "127.0.0.1", s.port, "spatne", dir / "free", false},
        {"a server works on the data folder", "127.0.0.1", closed, s.password, s.dataDir, false},
        {"pid file of a live process", "127.0.0.1", closed, s.password, dir / "busy", false},
        {"data folder unknown", "127.0.0.1", closed, s.password, "", false},
    };
    for (const Case& c : cases) {
        fs::remove(marker);
        SetLocalServerPlaces(c.dataDir.empty() ? PlacesWithExecutable(stub)
                                               : PlacesWithServer(dir, stub, c.dataDir));
        TSQL sql;
        std::string error;
        const int before = MySqlClient().connectCalls;
        // Every case fails with 4 after 4 attempts, whether or not the script ran, because it
        // starts no server.
        EXPECT_EQ(SqlOpen(sql, c.host, s.user, error, c.port, s.database, c.password), 4)
            << c.what << ": " << error;
        EXPECT_EQ(MySqlClient().connectCalls - before, 4) << c.what;
        // The server is started detached; give it a moment to show itself.
        for (int i = 0, polls = c.started ? 80 : 8; i < polls && !fs::exists(marker); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        // The polling above allows 80 × 25 ms = 2 s when a start is expected and 8 × 25 ms = 200
        // ms when not.
        EXPECT_EQ(fs::exists(marker), c.started) << c.what;
    }
}

TEST_F(SqlOpenTest, KilledConnectionReconnectsOnTheNextStatement) {
    const TestServer& s = Server();
    ASSERT_TRUE(s.ok);
    // "localhost" goes through the test server's socket (see db_test_support.cpp).
    struct Case {
        std::string host, storedHost, transport; // the connection's host as the server sees it
    };
    // The server shows a TCP client's HOST as address and port joined by a colon, hence the colon
    // in the prefix, and a socket client as localhost; Info.Host for localhost is expected as
    // Localhost.
    const Case cases[] = {{"127.0.0.1", "127.0.0.1", "127.0.0.1:"},
                          {"localhost", "Localhost", "localhost"}};
    for (const Case& c : cases) {
        TSQL sql, other;
        std::string error;
        ASSERT_EQ(SqlOpen(sql, c.host, s.user, error, s.port, s.database, s.password), 0) << error;
        EXPECT_EQ(sql.Info.Host, c.storedHost);
        ASSERT_EQ(OpenTestDatabase(other, error), 0) << error;
        ASSERT_EQ(SqlQuery(sql, "SELECT CONNECTION_ID()"), 0);
        const std::string id = SqlValue(sql, 0, 0);
        // The second connection kills the first one's server thread, so sql's next statement finds
        // its connection gone.
        ASSERT_EQ(SqlQuery(other, "KILL " + id), 0);

        const int before = MySqlClient().connectCalls;
        ASSERT_EQ(SqlQuery(sql, std::string("SELECT CONNECTION_ID(), @@character_set_results, "
                                            "'žluťoučký', HOST FROM information_schema.PROCESSLIST "
                                            "WHERE ID = CONNECTION_ID()"_cz)),
                  0)
            << c.host;
        // Exactly one new attempt: SqlQuery reconnects once and then runs the statement; the Czech
        // literal coming back unchanged shows cp1250 in force again.
        EXPECT_EQ(MySqlClient().connectCalls - before, 1) << c.host;
        EXPECT_NE(SqlValue(sql, 0, 0), id) << c.host;
        EXPECT_EQ(SqlValue(sql, 0, 1), "cp1250"); // the new connection has the character set too
        EXPECT_EQ(SqlValue(sql, 0, 2), std::string("žluťoučký"_cz));
        EXPECT_EQ(SqlValue(sql, 0, 3).substr(0, c.transport.size()), c.transport) << c.host;
        EXPECT_EQ(sql.Info.Database, s.database);
    }
}

TEST_F(SqlOpenTest, FailedStatementGivesTwoAndTheConnectionGoesOn) {
    TSQL sql;
    std::string error;
    ASSERT_EQ(OpenTestDatabase(sql, error), 0) << error;
    const int before = MySqlClient().connectCalls;
    EXPECT_EQ(SqlQuery(sql, "SELECT * FROM hl_no_such_table"), 2);
    EXPECT_EQ(sql.RowCount, 0);
    EXPECT_EQ(sql.ColumnCount, 0);
    EXPECT_EQ(MySqlClient().connectCalls - before, 0); // a server's error needs no reconnection
    // A failure while the rows arrive: the statement was accepted, storing its result fails.
    EXPECT_EQ(
        SqlQuery(sql, "SELECT seq, IF(seq < 3, 1, (SELECT 1 UNION SELECT 2)) FROM seq_1_to_5"), 3);
    // Code 3 differs from 2: from seq 3 on the scalar subquery yields two rows, an error raised
    // while rows are being sent; counts are still reset to zero.
    EXPECT_EQ(sql.RowCount, 0);
    EXPECT_EQ(sql.ColumnCount, 0);
    // The same connection then runs a plain statement, so neither failure closed it.
    ASSERT_EQ(SqlQuery(sql, "SELECT 7"), 0);
    EXPECT_EQ(SqlValue(sql, 0, 0), "7");
}

TEST_F(SqlOpenTest, WithoutTheClientLibraryNothingOpensAndNothingCrashes) {
    // MySqlClient() is shared by the whole process, so every later call sees LibraryMissing until
    // the reload below.
    ASSERT_EQ(MySqlClient().Load({"libhl-no-such-client.so.3"}), TMySqlBinding::LibraryMissing);
    TSQL sql;
    std::string error;
    EXPECT_EQ(OpenTestDatabase(sql, error), 1);
    // The message names libmariadb.so.3, not the library that was just tried.
    EXPECT_EQ(error,
              std::string("Knihovna klienta MySQL (libmariadb.so.3) chybí nebo je neúplná..."_cz));
    EXPECT_EQ(SqlQuery(sql, "SELECT 1"), 2);
    EXPECT_EQ(SqlClose(sql), 0);
    // Load() without a list goes back to the default library, leaving a ready client for every
    // later test in the process.
    ASSERT_EQ(MySqlClient().Load(), TMySqlBinding::Ready);
    EXPECT_EQ(OpenTestDatabase(sql, error), 0) << error;
}

// A program without windows (no progress view installed): the connection stops asking to show
// its progress and works as without it.
TEST_F(SqlOpenTest, ProgressWithoutAViewIsSwitchedOff) {
    TSQL sql;
    sql.ShowProgress = true;
    std::string error;
    ASSERT_EQ(OpenTestDatabase(sql, error), 0) << error;
    EXPECT_FALSE(sql.ShowProgress);
    EXPECT_EQ(sql.ProgressDepth, 0);
    EXPECT_EQ(SqlQuery(sql, "SELECT 1"), 0);
    EXPECT_EQ(SqlClose(sql), 0);
}
