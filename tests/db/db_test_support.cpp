/*
 * Implements the helpers that the access-layer tests share. Server() reads the test server's
 * values once per process and flags the current test when the server is missing. The open and
 * proxy helpers take host, user, password and database from those values, and the places helpers
 * build TLocalServerPlaces from scripts and configuration files written into a TempDir. DbTest
 * resets the places before and after every test.
 */
#include "tests/db/db_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// "localhost" means the test server's socket in this program. The client library reads the
// variable once, so it is set before anything runs.
const bool socketChosen = [] {
    const TestServer server = ReadTestServer();
    if (server.ok) setenv("MYSQL_UNIX_PORT", server.socket.c_str(), 1);
    return true;
}();

} // namespace

const TestServer& Server() {
    // A function-local static, so ReadTestServer runs on the first call only and every later call
    // returns the same values.
    static const TestServer server = ReadTestServer();
    EXPECT_TRUE(server.ok) << "the MariaDB test server is not running (fixture mariadb_start)";
    return server;
}

int OpenTestDatabase(TSQL& sql, std::string& error, const std::string& database) {
    const TestServer& s = Server();
    // An empty database argument means the server's own database; user and password always come
    // from the server.
    return SqlOpen(sql, s.host, s.user, error, s.port, database.empty() ? s.database : database,
                   s.password);
}

std::unique_ptr<TcpProxy> ProxyToTestServer() {
    const TestServer& s = Server();
    return s.ok ? std::make_unique<TcpProxy>(s.host, s.port) : nullptr;
}

int OpenTestDatabaseAt(TSQL& sql, int port, std::string& error) {
    const TestServer& s = Server();
    return SqlOpen(sql, "127.0.0.1", s.user, error, port, s.database, s.password);
}

int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // Port 0 lets the kernel pick a free ephemeral port, and getsockname reads which one it
    // picked; the socket never listens and is closed, so nothing answers on that port.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

TLocalServerPlaces NoPlaces() {
    return {};
}

TLocalServerPlaces PlacesWithExecutable(const fs::path& exe) {
    TLocalServerPlaces places;
    places.executables = {exe};
    return places;
}

TLocalServerPlaces PlacesWithServer(const TempDir& dir, const fs::path& exe,
                                    const fs::path& dataDir) {
    TLocalServerPlaces places = PlacesWithExecutable(exe);
    places.configFiles = {dir.write("server.cnf", "[mysqld]\ndatadir=" + dataDir.string() + "\n")};
    return places;
}

fs::path WriteScript(const TempDir& dir, const std::string& name, const std::string& body) {
    const fs::path file = dir.write(name, "#!/bin/sh\n" + body + "\n");
    // Adds the owner's read, write and execute bits to the file's mode; the shebang written above
    // makes /bin/sh run the body.
    fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
    return file;
}

void DbTest::SetUp() {
    SetLocalServerPlaces(NoPlaces());
}

void DbTest::TearDown() {
    SetLocalServerPlaces(NoPlaces());
}
