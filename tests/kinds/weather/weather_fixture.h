#pragma once
// The weather kind's surroundings in the tests: the database "chmu" on the fixture's MariaDB
// filled from fixtures/chmu.sql, and Servery.ini pointing the kind at it and at a forecast site.

#include <filesystem>
#include <string>

#include "tests/db/db_test_support.h"

struct WeatherServers {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string user, password;
    std::string forecast; // the forecast site, "http://…" without a trailing slash
    int connectWait = 2;  // seconds a connection attempt may take
};

// The fixture server's values (a failed test without the server).
WeatherServers FixtureServers(const std::string& forecast);

// Creates "chmu" afresh with the fixture's rows; false (and a failed test) when it cannot.
bool LoadWeatherDatabase();
// Removes "chmu".
void DropWeatherDatabase();

// Servery.ini with short waits for the database and the downloads.
void WriteServers(const std::filesystem::path& folder, const WeatherServers& servers);

std::string FixtureFile(const std::string& name);
