/*
 * Writes the access layer's statement logs as text appended to each log's file, and moves an
 * oversized file aside when a log is armed. A statement gets a start entry (time, local address,
 * optional prefix, statement text). An OK entry with the duration or an ERROR entry with the
 * message follows it. Every entry opens the file anew in append mode, so no file stays open
 * between entries.
 */
#include "db/sql_log.h"

#include "common/cp1250.h"
#include "common/identity.h"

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
    // Binary mode writes the "\n" line ends unchanged.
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
    // The first free number wins. replace_extension swaps the extension, so with app.000 and
    // app.001 present, app.log becomes app.002. A failed rename leaves the file in place.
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
    std::string text = " * <" + DateTimeText(start) + "> <IP: " + LocalIPAddress() + ">";
    if (!log.Prefix.empty()) text += " <" + log.Prefix + ">";
    text += "\n" + statement + "\n";
    return Append(log, text);
}

int WriteSqlLogOk(TSQL_Login& log, TDateTime end, double seconds) {
    log.EndTime = end;
    char number[32];
    std::snprintf(number, sizeof number, "%.3f", seconds);
    std::string secs(number);
    // Decimal comma: 1.5 s is written as "1,500 s".
    for (char& c : secs)
        if (c == '.') c = ',';
    return Append(log, " * <" + DateTimeText(end) + "> OK <" + std::string("čas: "_cz) + secs +
                           " s>\n\n");
}

int WriteSqlLogError(TSQL_Login& log, TDateTime end, const std::string& error) {
    log.EndTime = end;
    return Append(log, " * <" + DateTimeText(end) + "> ERROR: " + error + "\n\n");
}
