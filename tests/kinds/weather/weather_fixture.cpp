/*
 * Builds what the weather tests need around the kind: fixture files read from the fixtures folder,
 * the chmu database rebuilt on the test server from chmu.sql, and Servery.ini in a program folder.
 * Run opens one connection, runs statements in order on it and stops at the first failure, which
 * it records as a test failure rather than aborting. FixtureServers copies the server's login, so
 * WriteServers points the kind at that same server.
 */
#include "tests/kinds/weather/weather_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "db/sql.h"
#include "tests/db/db_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the statements on the fixture server's test database; false at the first failure.
bool Run(const std::vector<std::string>& statements) {
    TSQL sql;
    std::string error;
    if (OpenTestDatabase(sql, error) != 0) {
        ADD_FAILURE() << "cannot open the test database: " << error;
        return false;
    }
    for (const std::string& statement : statements) {
        if (SqlQuery(sql, statement) != 0) {
            ADD_FAILURE() << "failed: " << statement;
            // Closed on this path too, so a failing statement leaves no connection open.
            SqlClose(sql);
            return false;
        }
    }
    SqlClose(sql);
    return true;
}

// The statements of an SQL file: "--" lines left out, cut at every ";".
std::vector<std::string> Statements(const std::string& text) {
    std::istringstream lines(text);
    std::string line, kept;
    while (std::getline(lines, line))
        if (line.rfind("--", 0) != 0) kept += line + "\n";
    std::vector<std::string> statements;
    std::size_t start = 0;
    // Lines "A;" and "B;" give the statements "A" and a newline followed by "B". Text after the
    // last ';' is dropped, and a ';' inside a quoted value would cut there too.
    for (std::size_t end = kept.find(';'); end != std::string::npos;
         start = end + 1, end = kept.find(';', start))
        statements.push_back(kept.substr(start, end - start));
    return statements;
}

} // namespace

std::string FixtureFile(const std::string& name) {
    return ReadBytes(std::filesystem::path(HL_WEATHER_FIXTURES) / name);
}

WeatherServers FixtureServers(const std::string& forecast) {
    const TestServer& s = Server();
    WeatherServers servers;
    servers.host = s.host;
    servers.port = s.port;
    servers.user = s.user;
    servers.password = s.password;
    servers.forecast = forecast;
    return servers;
}

bool LoadWeatherDatabase() {
    // All three go on one connection with the fixture's statements, since USE only lasts for that
    // connection; the unqualified tables then land in a freshly emptied chmu.
    std::vector<std::string> statements = {"DROP DATABASE IF EXISTS chmu", "CREATE DATABASE chmu",
                                           "USE chmu"};
    for (std::string& s : Statements(FixtureFile("chmu.sql"))) statements.push_back(std::move(s));
    return Run(statements);
}

void DropWeatherDatabase() {
    Run({"DROP DATABASE IF EXISTS chmu"});
}

void WriteServers(const std::filesystem::path& folder, const WeatherServers& servers) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the window reads it.
    std::ofstream(folder / "Servery.ini")
        << "[Pocasi]\r\nServer=" << servers.host << "\r\nPort=" << servers.port
        << "\r\nUzivatel=" << servers.user << "\r\nHeslo=" << servers.password
        << "\r\n[Web]\r\nPredpoved=" << servers.forecast
        << "\r\nCasPripojeni=1\r\nCasStahovani=2\r\n[Databaze]\r\nCasPripojeni="
        << servers.connectWait << "\r\nCasOdpovedi=3\r\n";
}
