#include "sql_log.h"

#include "cp1250.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string DateTimeText(TDateTime at) {
    return FormatShortDate(at) + " " + FormatLongTime(at);
}

int Append(const TSQL_Login& log, const std::string& text) {
    if (log.FileName.empty()) return 1;
    std::ofstream out(fs::path(log.FileName), std::ios::binary | std::ios::app);
    if (!out) return 2;
    out << text;
    out.flush();
    return out ? 0 : 3;
}

} // namespace

void ArmSqlLog(TSQL_Login& log) {
    if (log.FileName.empty()) return;
    log.SlowThreshold = 3;
    if (log.MaxSize <= 0) return;
    const fs::path file(log.FileName);
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size <= static_cast<std::uintmax_t>(log.MaxSize)) return;
    for (int n = 0; n < 100000; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%03d", n);
        fs::path target = file;
        target.replace_extension(suffix);
        if (fs::exists(target, ec)) continue;
        fs::rename(file, target, ec);
        return;
    }
}

void DisarmSqlLog(TSQL_Login& log) {
    log.FileName.clear();
    log.MaxSize = 0;
}

int WriteSqlLogStart(TSQL_Login& log, TDateTime start, const std::string& statement) {
    log.StartTime = start;
    std::string text = " * <" + DateTimeText(start) + "> <IP: " + SqlLogLocalAddress() + ">";
    if (!log.Prefix.empty()) text += " <" + log.Prefix + ">";
    text += "\n" + statement + "\n";
    return Append(log, text);
}

int WriteSqlLogOk(TSQL_Login& log, TDateTime end, double seconds) {
    log.EndTime = end;
    char number[32];
    std::snprintf(number, sizeof number, "%.3f", seconds);
    std::string secs(number);
    for (char& c : secs)
        if (c == '.') c = ',';
    return Append(log, " * <" + DateTimeText(end) + "> OK <" + std::string("čas: "_cz) + secs +
                           " s>\n\n");
}

int WriteSqlLogError(TSQL_Login& log, TDateTime end, const std::string& error) {
    log.EndTime = end;
    return Append(log, " * <" + DateTimeText(end) + "> ERROR: " + error + "\n\n");
}

std::string SqlLogLocalAddress() {
    std::string address = "127.0.0.1";
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return address;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        if (a->ifa_flags & IFF_LOOPBACK) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) {
            address = text;
            break;
        }
    }
    freeifaddrs(list);
    return address;
}
