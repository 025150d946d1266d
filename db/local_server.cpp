/*
 * Locates the local MySQL or MariaDB server from systemd unit files and fixed candidate paths,
 * then derives the dump tool, configuration file, base and data folders and port from the
 * executable's folder and the configuration's [mysqld] section. SqlServerRunning and
 * SqlStartLocalServer call FindLocalMySQL first, so the record they use reflects the places
 * current at that call. The places are DefaultLocalServerPlaces unless SetLocalServerPlaces
 * installed others, and a search works on a copy taken under a mutex. Whether the server runs is
 * read from /proc; whether its data folder is in use is read from pid files and file locks.
 */
#include "db/local_server.h"

#include "common/cp1250.h"
#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::mutex placesMutex;
std::optional<TLocalServerPlaces> placesOverride;

// Returns a copy, so the lock is released before the slow file-system search runs.
TLocalServerPlaces CurrentPlaces() {
    std::lock_guard lock(placesMutex);
    return placesOverride ? *placesOverride : DefaultLocalServerPlaces();
}

// The error_code overloads make a missing or unreadable path give false instead of throwing; an
// empty path is rejected before any system call.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

// A string of only spaces, tabs, CR and LF gives the empty string.
std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// A folder as the configuration gives it: quotes removed, trailing slashes stripped.
std::string CleanFolder(std::string value) {
    // Quotes go only when both ends carry the same quote character, and a lone "/" is kept:
    // '/var/lib/mysql/' becomes /var/lib/mysql.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    return value;
}

bool IsServerName(const std::string& name) {
    return name == "mariadbd" || name == "mysqld";
}

// The server executable named on the ExecStart line of a systemd unit ("" when none). The line
// may run the server through a shell snippet, so every word is looked at.
fs::path ExecutableFromUnit(const fs::path& unit) {
    std::ifstream in(unit);
    if (!in) return {};
    std::string line, joined;
    std::vector<std::string> commands;
    bool inService = false;
    while (std::getline(in, line)) {
        // The CR of a CRLF file is dropped first so that a trailing backslash is still seen as a
        // continuation.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Comments, blank lines and section headers are recognised only at the start of a logical
        // line; only exactly [Service] switches inService on.
        if (joined.empty()) {
            const std::string t = Trim(line);
            if (t.empty() || t[0] == '#' || t[0] == ';') continue;
            if (t[0] == '[') {
                inService = t == "[Service]";
                continue;
            }
        }
        // A trailing backslash joins the next physical line with a space in its place; the logical
        // line is judged once the chain ends.
        if (!line.empty() && line.back() == '\\') {
            joined += line.substr(0, line.size() - 1) + " ";
            continue;
        }
        joined += line;
        const std::string t = Trim(joined);
        joined.clear();
        // Every ExecStart line of [Service] is kept in file order; 10 is the length of
        // "ExecStart=".
        if (inService && t.rfind("ExecStart=", 0) == 0) commands.push_back(t.substr(10));
    }
    for (const std::string& command : commands) {
        std::istringstream words(command);
        std::string word;
        while (words >> word) {
            // In ExecStart=/bin/sh -c "/usr/sbin/mariadbd $ARGS" the word "-c" becomes "c" and is
            // skipped, while the third word loses its quote and matches as /usr/sbin/mariadbd.
            word.erase(std::remove_if(word.begin(), word.end(),
                                      [](char c) { return c == '"' || c == '\'' || c == ';'; }),
                       word.end());
            while (!word.empty() && std::string_view("@-:+!").find(word[0]) != std::string::npos)
                word.erase(0, 1);
            // The first absolute path named mariadbd or mysqld wins; whether the file exists is
            // left to the caller.
            if (word.empty() || word[0] != '/') continue;
            const fs::path p(word);
            if (IsServerName(p.filename().string())) return p;
        }
    }
    return {};
}

void ReadSection(const fs::path& file, const std::string& section, const std::string& key,
                 std::optional<std::string>& value, int depth) {
    // Includes nested deeper than ten levels are ignored, which ends include cycles.
    if (depth > 10) return;
    std::ifstream in(file);
    if (!in) return;
    // Keys compare with dashes read as underscores and letters lower-cased, so pid-file, pid_file
    // and PID-FILE are one key; section names compare exactly.
    auto normal = [](std::string s) {
        for (char& c : s) c = (c == '-') ? '_' : static_cast<char>(std::tolower((unsigned char)c));
        return s;
    };
    const std::string wantedKey = normal(key);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#' || t[0] == ';') continue;
        // !includedir is tested first because !include is a prefix of it; 11 and 8 are the
        // directive lengths.
        if (t.rfind("!includedir", 0) == 0) {
            const fs::path dir = Trim(t.substr(11));
            std::error_code ec;
            std::vector<fs::path> files;
            for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
                if (it->path().extension() == ".cnf" && IsFile(it->path()))
                    files.push_back(it->path());
            // Sorted .cnf files are read at this point of the outer file, so later lines here
            // still override them.
            std::sort(files.begin(), files.end());
            for (const auto& f : files) ReadSection(f, section, key, value, depth + 1);
            continue;
        }
        if (t.rfind("!include", 0) == 0) {
            // The included file starts outside any section and leaves this file's inSection
            // unchanged.
            ReadSection(Trim(t.substr(8)), section, key, value, depth + 1);
            continue;
        }
        if (t[0] == '[') {
            const auto close = t.find(']');
            inSection = close != std::string::npos && Trim(t.substr(1, close - 1)) == section;
            continue;
        }
        if (!inSection) continue;
        const auto eq = t.find('=');
        // Without "=" the whole line is the key and the value is empty, as with a bare
        // skip-networking.
        if (normal(Trim(t.substr(0, eq))) != wantedKey) continue;
        std::string v = eq == std::string::npos ? std::string() : Trim(t.substr(eq + 1));
        const auto comment = v.find(" #");
        if (comment != std::string::npos) v = Trim(v.substr(0, comment));
        // Each match overwrites the value, so the last one in reading order wins.
        value = v;
    }
}

} // namespace

// Twelve unit paths, all three names per folder before the next folder; twelve executables,
// mariadbd before mysqld in each folder.
TLocalServerPlaces DefaultLocalServerPlaces() {
    TLocalServerPlaces places;
    for (const char* dir : {"/etc/systemd/system", "/run/systemd/system", "/lib/systemd/system",
                            "/usr/lib/systemd/system"})
        for (const char* unit : {"mariadb.service", "mysql.service", "mysqld.service"})
            places.unitFiles.push_back(fs::path(dir) / unit);
    for (const char* dir : {"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin",
                            "/usr/local/mysql/bin", "/opt/mysql/bin"})
        for (const char* exe : {"mariadbd", "mysqld"})
            places.executables.push_back(fs::path(dir) / exe);
    places.configFiles = {"/etc/mysql/my.cnf", "/etc/my.cnf"};
    places.toolFolders = {"/usr/bin", "/usr/local/bin"};
    return places;
}

void SetLocalServerPlaces(std::optional<TLocalServerPlaces> places) {
    std::lock_guard lock(placesMutex);
    placesOverride = std::move(places);
}

std::optional<std::string> ReadMyCnfValue(const fs::path& file, const std::string& section,
                                          const std::string& key) {
    std::optional<std::string> value;
    ReadSection(file, section, key, value, 0);
    return value;
}

void FindLocalMySQL(TLokalniSQLServer& server) {
    // The reset makes every early return leave all fields empty and Port 0.
    server = TLokalniSQLServer{};
    const TLocalServerPlaces places = CurrentPlaces();

    // 1–3: the executable of the service, else of the usual places.
    fs::path exe;
    // The first unit naming an executable wins even if that file is absent; the usual places are
    // tried only when no unit names one, and there the file must exist.
    for (const auto& unit : places.unitFiles) {
        exe = ExecutableFromUnit(unit);
        if (!exe.empty()) break;
    }
    if (exe.empty())
        for (const auto& candidate : places.executables)
            if (IsFile(candidate)) {
                exe = candidate;
                break;
            }
    if (exe.empty()) return;
    // ExePath needs an existing file, but its folder still steers the tool and configuration
    // search.
    if (IsFile(exe)) server.ExePath = exe.string();

    // 4: the dump tool beside it, else in the usual tool folders.
    const fs::path folder = exe.parent_path();
    std::vector<fs::path> toolFolders{folder};
    toolFolders.insert(toolFolders.end(), places.toolFolders.begin(), places.toolFolders.end());
    // The inner break leaves only the tool loop; the outer check stops at the first folder holding
    // either tool, mariadb-dump preferred within it.
    for (const auto& dir : toolFolders) {
        for (const char* tool : {"mariadb-dump", "mysqldump"})
            if (IsFile(dir / tool)) {
                server.DumpPath = (dir / tool).string();
                break;
            }
        if (!server.DumpPath.empty()) break;
    }

    // 5: the configuration beside the executable, above it, else the system's.
    std::vector<fs::path> configs{folder / "my.cnf", folder.parent_path() / "my.cnf"};
    configs.insert(configs.end(), places.configFiles.begin(), places.configFiles.end());
    // For /usr/sbin/mysqld the candidates are /usr/sbin/my.cnf, /usr/my.cnf, then the configured
    // files; the first existing one is used.
    for (const auto& c : configs)
        if (IsFile(c)) {
            server.IniPath = c.string();
            break;
        }

    // 6: the highest folder above the executable whose path still names MySQL or MariaDB.
    if (!server.ExePath.empty()) {
        // For /usr/local/mysql/bin/mysqld, /usr/local/mysql/bin and /usr/local/mysql name MySQL
        // and /usr/local does not, giving /usr/local/mysql; for /usr/sbin nothing matches and
        // BaseDir stays /usr/sbin.
        fs::path base = folder;
        for (fs::path dir = folder;;) {
            const std::string upper = UpperCz(dir.string());
            if (upper.find("MYSQL") == std::string::npos &&
                upper.find("MARIADB") == std::string::npos)
                break;
            base = dir;
            // The root is its own parent, which ends the walk there.
            if (dir.parent_path() == dir) break;
            dir = dir.parent_path();
        }
        server.BaseDir = base.string();
    }

    // 7: basedir, datadir and port of the [mysqld] section.
    if (server.IniPath.empty()) return;
    // Configured folders replace BaseDir and DataDir only when they exist; an empty DataDir later
    // makes SqlStartLocalServer refuse with 2.
    if (auto v = ReadMyCnfValue(server.IniPath, "mysqld", "basedir")) {
        const std::string dir = CleanFolder(*v);
        if (IsFolder(dir)) server.BaseDir = dir;
    }
    if (auto v = ReadMyCnfValue(server.IniPath, "mysqld", "datadir")) {
        const std::string dir = CleanFolder(*v);
        if (IsFolder(dir)) server.DataDir = dir;
    }
    if (auto v = ReadMyCnfValue(server.IniPath, "mysqld", "port")) {
        try {
            // std::stoi reads a leading number ("3306abc" gives 3306) and throws on text without
            // one or out of int range, giving 0.
            server.Port = std::stoi(*v);
        } catch (...) {
            server.Port = 0;
        }
    }
}

bool SqlServerRunning(TLokalniSQLServer& server) {
    // The caller's record is overwritten even when false is returned.
    FindLocalMySQL(server);
    if (!IsFile(server.ExePath)) return false;
    const std::string name = fs::path(server.ExePath).filename().string();
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        // Only numeric /proc entries are processes; one that ends meanwhile leaves both strings
        // empty and cannot match.
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string comm;
        std::getline(std::ifstream(it->path() / "comm"), comm);
        std::string argv0;
        // cmdline holds NUL-separated arguments, so reading to the first NUL gives the first.
        std::getline(std::ifstream(it->path() / "cmdline"), argv0, '\0');
        // comm holds at most 15 bytes of the name; the first argument holds the whole path.
        if ((name.size() <= 15 && comm == name) ||
            (!argv0.empty() && fs::path(argv0).filename().string() == name))
            return true;
    }
    return false;
}

bool IsLocalSqlHost(const std::string& host) {
    std::string lower = host;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.empty() || lower == "localhost" || lower == "127.0.0.1" || lower == "::1" ||
           lower == "[::1]";
}

bool SqlDataFolderInUse(const TLokalniSQLServer& server) {
    if (server.DataDir.empty()) return false;
    const fs::path data = server.DataDir;
    std::vector<fs::path> pidFiles;
    // Joining an absolute pid-file path with / replaces the data folder, so /run/mysqld/mysqld.pid
    // is used as it stands.
    if (!server.IniPath.empty())
        if (auto v = ReadMyCnfValue(server.IniPath, "mysqld", "pid-file"))
            pidFiles.push_back(data / CleanFolder(*v)); // a relative name is in the data folder
    char host[256] = {};
    // The zeroed buffer and the one byte held back keep the name NUL-terminated even when it is
    // truncated.
    if (gethostname(host, sizeof host - 1) == 0)
        pidFiles.push_back(data / (std::string(host) + ".pid"));
    for (const fs::path& file : pidFiles) {
        std::string text;
        std::getline(std::ifstream(file), text);
        // An empty or unreadable file gives 0 and is skipped; signal 0 only tests for the process,
        // and EPERM means it exists under another user.
        const long pid = std::strtol(text.c_str(), nullptr, 10);
        if (pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) return true;
    }
    // A running server holds write locks on these files; an open-file-description query sees
    // the locks of every process, this one included.
    for (const char* name : {"ibdata1", "aria_log_control"}) {
        const int fd = ::open((data / name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        // Zero start and length make the query cover the whole file; F_UNLCK back means no
        // conflicting lock.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const bool locked = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        ::close(fd);
        if (locked) return true;
    }
    return false;
}

int SqlStartLocalServer(TLokalniSQLServer& server, std::string& message) {
    FindLocalMySQL(server);
    const std::string path = server.ExePath;
    if (!IsFile(path)) {
        message = "MySQLd.exe = " + path + " - not exist...";
        return 1;
    }
    // Without a known data folder nothing tells whether a second server would start on it.
    if (server.DataDir.empty() || SqlDataFolderInUse(server)) {
        message = "MySQLd.exe = " + path + " - data folder " +
                  (server.DataDir.empty() ? std::string("unknown") : server.DataDir + " in use") +
                  "...";
        return 2;
    }
    // A failed launch gives 3; success clears message so no earlier text survives.
    if (!RunProgram(fs::path(path), {}, false)) {
        message = "MySQLd.exe = " + path + " - not execute...";
        return 3;
    }
    message.clear();
    return 0;
}
