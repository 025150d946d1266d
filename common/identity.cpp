/*
 * Finds the user, host name, an IPv4 address and the operating system's name through POSIX calls
 * and os-release files. User, host and distribution names come back converted from UTF-8 to
 * Windows-1250. HostName feeds both ComputerName and LocalIPAddress. LinuxDistributionName reads a
 * file whole and passes it to PrettyNameOfOsRelease, which uses Unquote.
 */
#include "common/identity.h"

#include "common/cp1250.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <fstream>
#include <limits.h>
#include <netdb.h>
#include <pwd.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    // Passing one byte less than the zeroed buffer keeps its last byte NUL even if the name is
    // cut.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

// An os-release value: "…" with \" \\ \$ \` escapes, '…' as it stands, or a bare word.
std::string Unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return std::string(value.substr(1, value.size() - 2));
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
    value = value.substr(1, value.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash is dropped and the character after it is kept as it stands: "a\"b" gives
        // a"b. A backslash at the end is kept.
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

} // namespace

std::string CurrentUserName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    std::string name;
    // When the password database gives no entry, USER is used instead; with neither, the name
    // stays empty.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name)
        name = found->pw_name;
    else if (const char* user = std::getenv("USER"))
        name = user;
    // Names as long as the system's name buffer (253 characters) are not trusted.
    return name.size() >= 253 ? std::string() : Utf8ToCp1250(name);
}

std::string ComputerName() {
    return Utf8ToCp1250(HostName());
}

std::string LocalIPAddress() {
    const std::string host = HostName();
    if (host.empty()) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) return {};
    std::string last;
    for (const addrinfo* a = list; a; a = a->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        // Every address is formatted, but only the last one that formats is kept.
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) last = text;
    }
    freeaddrinfo(list);
    return last;
}

std::string WindowsName(const TOsVersion& v) {
    if (v.platform == 1 && v.major == 4) {
        if (v.minor == 0) return "WINDOWS 95";
        if (v.minor == 10) return v.servicePack == 'A' ? "WINDOWS 98SE" : "WINDOWS 98";
        if (v.minor == 90) return "WINDOWS ME";
    } else if (v.platform == 2) {
        if (v.major >= 1 && v.major <= 4) return "WINDOWS NT";
        static constexpr const char* kNames[2][3] = {
            {"WINDOWS 2000", "WINDOWS XP", "WINDOWS SERVER 2003"},
            {"WINDOWS VISTA", "WINDOWS 7", "WINDOWS SERVER 2012"}};
        // Major version picks the row and minor picks the column: 6.1 gives "WINDOWS 7".
        if ((v.major == 5 || v.major == 6) && v.minor >= 0 && v.minor <= 2)
            return kNames[v.major - 5][v.minor];
    }
    return {};
}

std::string PrettyNameOfOsRelease(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        // Strips the CR of CR LF line ends, so the value carries no trailing CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        constexpr std::string_view kKey = "PRETTY_NAME=";
        if (line.starts_with(kKey)) return Utf8ToCp1250(Unquote(line.substr(kKey.size())));
    }
    return "Linux";
}

std::string LinuxDistributionName() {
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(file, std::ios::binary);
        // Only the first file that opens is read. If it lacks PRETTY_NAME, the result is "Linux"
        // and the second file is not tried.
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        return PrettyNameOfOsRelease(text.str());
    }
    return {};
}
