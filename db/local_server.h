#pragma once
// The MySQL (MariaDB) server installed on this computer: where its executable, dump tool and
// configuration are, whether it runs, and starting it.
//
// The executable comes from the system's service definition (the ExecStart line of a systemd unit
// mariadb.service, mysql.service or mysqld.service), else from the usual places
// (/usr/sbin/mariadbd, /usr/sbin/mysqld, …). The configuration is the server's my.cnf with the
// files it includes; its [mysqld] section gives basedir, datadir and port.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct TLokalniSQLServer {
    std::string BaseDir, ExePath, DumpPath, IniPath, DataDir;
    std::int32_t Port = 0;
};

// Where FindLocalMySQL looks. Tests point it at a folder of their own.
struct TLocalServerPlaces {
    std::vector<std::filesystem::path> unitFiles;   // systemd service definitions, in order
    std::vector<std::filesystem::path> executables; // usual places of the server executable
    std::vector<std::filesystem::path> configFiles; // the server's configuration, first found
    std::vector<std::filesystem::path> toolFolders; // where the dump tool may live besides
};

// The system's places.
TLocalServerPlaces DefaultLocalServerPlaces();
// Replaces the places FindLocalMySQL uses; std::nullopt returns to the system's.
void SetLocalServerPlaces(std::optional<TLocalServerPlaces> places);

// Fills the record (every field cleared first).
void FindLocalMySQL(TLokalniSQLServer& server);
// True when a process runs whose executable name equals the local server's (case-sensitive).
bool SqlServerRunning(TLokalniSQLServer& server);
// Starts the local server executable detached, without a terminal, unless a server works on its
// data folder already. 0 started, 1 the executable does not exist, 2 not started: the data folder
// is unknown or in use (a live process in its pid file, or its files locked), 3 it could not be
// started; `message` receives the routine's own text.
int SqlStartLocalServer(TLokalniSQLServer& server, std::string& message);

// True when a server works on the data folder: the pid file (the configuration's pid-file, else
// <data folder>/<host name>.pid) names a live process, or the server's files there (ibdata1,
// aria_log_control) are locked.
bool SqlDataFolderInUse(const TLokalniSQLServer& server);

// True for a host that means this computer's own server: "", "localhost" (the socket),
// "127.0.0.1" and "::1".
bool IsLocalSqlHost(const std::string& host);

// The values of `key` in section `section` of a my.cnf-style file, following !include and
// !includedir; the last value wins, as the server reads it. std::nullopt when absent.
std::optional<std::string> ReadMyCnfValue(const std::filesystem::path& file,
                                          const std::string& section, const std::string& key);
