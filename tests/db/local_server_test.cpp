/*
 * Tests the lookup and start of the local server. Each test writes a fake installation (executable
 * scripts, a service unit, configuration files) into the fixture's TempDir and points
 * SetLocalServerPlaces at it. It then checks what FindLocalMySQL, SqlServerRunning and
 * SqlStartLocalServer report. DbTest clears the places around every test, so only what a test
 * lists is searched.
 */
#include "tests/db/db_test_support.h"

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

class LocalServerTest : public DbTest {};

// A unit that starts the server through a shell snippet over several lines, as Debian's does.
std::string UnitText(const fs::path& exe) {
    // The executable's path appears only on the third line of a backslash-continued ExecStart,
    // after exec and before the shell variables; the test below expects exactly that path back as
    // ExePath.
    return "[Unit]\nDescription=MariaDB\n\n[Service]\nType=notify\n"
           "ExecStartPre=/usr/bin/install -m 755 -d /run/mysqld\n"
           "ExecStart=/bin/sh -c \"set -f; [ ! -e /usr/bin/galera_recovery ] && VAR= || \\\n"
           " VAR=`/usr/bin/galera_recovery`; [ $? -eq 0 ] || exit 1; \\\n"
           " exec " +
           exe.string() + " $MYSQLD_OPTS $VAR\"\n";
}

} // namespace

TEST_F(LocalServerTest, FindsServerFromUnitAndConfiguration) {
    const fs::path bin = dir / "mysql-10.11" / "bin";
    fs::create_directories(bin);
    fs::create_directories(dir / "base");
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "conf.d");
    // DumpPath is expected in the same bin folder as the executable named by the unit, so the dump
    // tool is created there.
    const fs::path exe = WriteScript(dir, "mysql-10.11/bin/mariadbd", "exit 0");
    dir.write("mysql-10.11/bin/mariadb-dump", "");
    const fs::path unit = dir.write("mariadb.service", UnitText(exe));
    // Values of other sections, comments and later files: the last [mysqld] value wins.
    const fs::path cnf =
        dir.write("my.cnf", "[client]\nport = 1111\n# port = 2222\n[mysqld]\nport = 3307\n"
                            "datadir = \"" +
                                (dir / "data").string() + "/\"\n!includedir " +
                                (dir / "conf.d").string() + "\n[mysqld_safe]\nport=4444\n");
    // Read after my.cnf's own [mysqld] lines, so port 3308 here replaces 3307; the base-dir line
    // does not set BaseDir, and the text after the path is not part of the value.
    dir.write("conf.d/50-server.cnf",
              "[mysqld]\nbase-dir = /nowhere\nbasedir=" + (dir / "base").string() +
                  "   # the installation\nport=3308\n");
    // Port 9999 must not win: a file without the .cnf ending in the included folder is not read.
    dir.write("conf.d/ignored.txt", "[mysqld]\nport=9999\n");

    TLocalServerPlaces places;
    // The missing unit listed first is skipped and the search goes on to the next one.
    places.unitFiles = {dir / "missing.service", unit};
    places.executables = {"/usr/sbin/mariadbd"}; // the unit comes first
    places.configFiles = {cnf};
    SetLocalServerPlaces(places);

    TLokalniSQLServer server;
    // The preset port 77 is replaced by the configuration's value, not kept.
    server.Port = 77;
    FindLocalMySQL(server);
    EXPECT_EQ(server.ExePath, exe.string());
    EXPECT_EQ(server.DumpPath, (bin / "mariadb-dump").string());
    EXPECT_EQ(server.IniPath, cnf.string());
    EXPECT_EQ(server.BaseDir, (dir / "base").string());
    // The quotes and trailing slash written around datadir in my.cnf are gone from the result.
    EXPECT_EQ(server.DataDir, (dir / "data").string());
    EXPECT_EQ(server.Port, 3308);
}

TEST_F(LocalServerTest, FallsBackToUsualPlacesAndFolderNames) {
    fs::create_directories(dir / "opt" / "MariaDB" / "sbin");
    const fs::path exe = WriteScript(dir, "opt/MariaDB/sbin/mysqld", "exit 0");
    // A configuration whose folders do not exist leaves the found ones.
    const fs::path cnf = dir.write("my.cnf", "[mysqld]\nbasedir=/hl/nowhere\ndatadir=/hl/none\n");
    TLocalServerPlaces places;
    // The first executable does not exist, so the second is taken; BaseDir is then derived from
    // its path, .../opt/MariaDB/sbin/mysqld giving .../opt/MariaDB.
    places.executables = {dir / "usr/sbin/mariadbd", exe};
    places.configFiles = {dir / "missing.cnf", cnf};
    SetLocalServerPlaces(places);

    TLokalniSQLServer server;
    FindLocalMySQL(server);
    EXPECT_EQ(server.ExePath, exe.string());
    EXPECT_EQ(server.BaseDir, (dir / "opt" / "MariaDB").string());
    EXPECT_EQ(server.IniPath, cnf.string());
    // Nothing names an existing data folder, a dump tool or a port, so these stay empty and zero.
    EXPECT_EQ(server.DataDir, "");
    EXPECT_EQ(server.DumpPath, "");
    EXPECT_EQ(server.Port, 0);

    // A search with nothing listed clears the values left in `server` by the previous search.
    SetLocalServerPlaces(NoPlaces());
    FindLocalMySQL(server);
    EXPECT_EQ(server.ExePath, "");
    EXPECT_EQ(server.IniPath, "");
    EXPECT_EQ(server.BaseDir, "");
}

TEST_F(LocalServerTest, RunningMeansAProcessOfTheExecutablesName) {
    ASSERT_TRUE(Server().ok);
    TLokalniSQLServer server;
    // The fixture's server runs as mariadbd.
    SetLocalServerPlaces(PlacesWithExecutable(dir.write("mariadbd", "")));
    // Only the file name counts: this file lies in the temporary folder, yet the running test
    // server matches it.
    EXPECT_TRUE(SqlServerRunning(server));
    SetLocalServerPlaces(PlacesWithExecutable(dir.write("mariadbd-hl-none", "")));
    EXPECT_FALSE(SqlServerRunning(server));
    SetLocalServerPlaces(PlacesWithExecutable(dir / "Mariadbd")); // missing, and case counts
    EXPECT_FALSE(SqlServerRunning(server));
}

TEST_F(LocalServerTest, StartRunsTheExecutableDetached) {
    TLokalniSQLServer server;
    std::string message;
    const fs::path marker = dir / "started";
    // The script writes its argument count to the marker, which shows both that it ran and how it
    // was called.
    const fs::path exe = WriteScript(dir, "mariadbd", "echo \"$#\" > '" + marker.string() + "'");
    fs::create_directory(dir / "data");
    SetLocalServerPlaces(PlacesWithServer(dir, exe, dir / "data"));
    EXPECT_EQ(SqlStartLocalServer(server, message), 0);
    // The start returns before the detached script has run, so the marker is polled for up to 100
    // × 50 ms = 5 s.
    for (int i = 0; i < 100 && !fs::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadBytes(marker), "0\n"); // no arguments

    // Never a second server on a data folder in use: the test server's, whose files it locks.
    ASSERT_FALSE(Server().dataDir.empty());
    fs::remove(marker);
    SetLocalServerPlaces(PlacesWithServer(dir, exe, Server().dataDir));
    // Code 2 means the data folder is in use; the script must not run at all, which the 300 ms
    // wait and the missing marker check.
    EXPECT_EQ(SqlStartLocalServer(server, message), 2);
    EXPECT_EQ(message,
              "MySQLd.exe = " + exe.string() + " - data folder " + Server().dataDir + " in use...");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(marker));

    const fs::path plain = dir.write("mysqld", "not a program");
    SetLocalServerPlaces(PlacesWithServer(dir, plain, dir / "data"));
    // The file was written without execute permission, so the start gives 3.
    EXPECT_EQ(SqlStartLocalServer(server, message), 3);
    EXPECT_EQ(message, "MySQLd.exe = " + plain.string() + " - not execute...");

    SetLocalServerPlaces(NoPlaces());
    // With no executable found the code is 1 and the message shows an empty path between two
    // spaces.
    EXPECT_EQ(SqlStartLocalServer(server, message), 1);
    EXPECT_EQ(message, "MySQLd.exe =  - not exist...");
}
