#pragma once
// What the access-layer tests share: the test server's values, a connection opened on it, and a
// stand-in for the local server executable.

#include "db/local_server.h"
#include "db/sql.h"
#include "tests/support/mariadb/mariadb_server.h"
#include "tests/support/tcp_proxy.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// The server's values; fails the test when the fixture did not start it.
const TestServer& Server();

// Opens the test database on `sql` (0 on success).
int OpenTestDatabase(TSQL& sql, std::string& error, const std::string& database = "");

// A proxy in front of the test server (nullptr, and a failed test, without the server).
std::unique_ptr<TcpProxy> ProxyToTestServer();

// Opens the test database on `sql` through another port of 127.0.0.1, such as a proxy's in front
// of the test server (0 on success).
int OpenTestDatabaseAt(TSQL& sql, int port, std::string& error);

// A free loopback port that nothing listens on.
int ClosedPort();

// Places where FindLocalMySQL finds nothing.
TLocalServerPlaces NoPlaces();
// Places where the usual-places list holds only `exe`.
TLocalServerPlaces PlacesWithExecutable(const std::filesystem::path& exe);
// The same with a configuration in `dir` whose server keeps its data in `dataDir`.
TLocalServerPlaces PlacesWithServer(const TempDir& dir, const std::filesystem::path& exe,
                                    const std::filesystem::path& dataDir);

// Writes an executable shell script that runs `body`.
std::filesystem::path WriteScript(const TempDir& dir, const std::string& name,
                                  const std::string& body);

// The tests never start a real server: FindLocalMySQL looks nowhere unless a test says so.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    TempDir dir;
};
