/*
 * Reads the MariaDB test server's connection values from a file of KEY=value lines into a
 * TestServer. The file is the one HL_MARIADB_ENV names, or else the build's file, and ok tells
 * whether the values needed to connect are present.
 */
#pragma once
// The connection values of the private MariaDB test server (see mariadb.cmake).

#include <cstdlib>
#include <fstream>
#include <string>

struct TestServer {
    std::string host, user, password, database, socket, dataDir;
    int port = 0;
    bool ok = false; // the fixture's file was found and complete
};

inline TestServer ReadTestServer() {
    TestServer server;
    const char* override = std::getenv("HL_MARIADB_ENV");
#ifdef HL_MARIADB_ENV_FILE
    // A set but empty HL_MARIADB_ENV falls back to the build's file instead of opening an empty
    // path.
    std::ifstream in(override && *override ? override : HL_MARIADB_ENV_FILE);
#else
    std::ifstream in(override ? override : "");
#endif
    std::string line;
    while (std::getline(in, line)) {
        // Lines without '=' are skipped. The value is everything after the first '=', so it may
        // itself hold '='. A repeated key keeps its last value.
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "HL_MARIADB_HOST") server.host = value;
        if (key == "HL_MARIADB_USER") server.user = value;
        if (key == "HL_MARIADB_PASSWORD") server.password = value;
        if (key == "HL_MARIADB_DATABASE") server.database = value;
        if (key == "HL_MARIADB_SOCKET") server.socket = value;
        if (key == "HL_MARIADB_DATADIR") server.dataDir = value;
        if (key == "HL_MARIADB_PORT") server.port = std::atoi(value.c_str());
    }
    // Password, database, socket and data folder may stay empty. A port that atoi cannot read
    // becomes 0, which leaves ok false.
    server.ok = !server.host.empty() && server.port > 0 && !server.user.empty();
    return server;
}
