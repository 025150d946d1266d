/*
 * Turns the rows of the plan into systemd user units and keeps them in step with it. Each enabled
 * row becomes a pair "hlasovnik-plan-N.timer" and ".service" in the user unit folder, both
 * starting with kPlanUnitMarker so that OwnUnits can tell the program's files from others.
 * ApplyPlan builds the wanted unit texts, keeps the units in place that match them exactly,
 * removes the rest and writes the new ones atomically. It then reloads the manager, imports
 * display variables and enables the timers, joining errors from every step with "\r" into one
 * message. With no user manager, PlanCrontabLines gives the same starts as crontab lines, and
 * RemovePlan disables and deletes every unit of the program.
 */
#include "plan/plan_units.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/text_file.h"
#include "platform/process.h"
#include "settings/atomic_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Applies to each systemctl run; Systemctl's error text states it in seconds.
constexpr int kSystemctlTimeoutMs = 30000;
constexpr std::string_view kUnitPrefix = "hlasovnik-plan-";
constexpr std::array<const char*, 7> kCalendarDays = {"Mon", "Tue", "Wed", "Thu",
                                                      "Fri", "Sat", "Sun"};

std::string Utf8(std::string_view cp1250) {
    return Cp1250ToUtf8(cp1250);
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// "Hlasovnik: MHD, Po–Pá 7:25" (UTF-8, "%" doubled: Description= takes specifiers).
std::string Description(const PlanRow& row, std::span<const PlanKind> kinds) {
    std::string text = "Hlasovnik: " + Utf8(PlanKindCaption(row.keyword, kinds)) + ", " +
                       Utf8(PlanDaysCaption(row.days)) + " " + Utf8(PlanTimeCaption(row));
    std::string out;
    for (const char c : text) {
        // Control bytes are dropped so that the Description= line stays a single line.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

// A unit of the program in the unit folder: both files' texts by the unit's number.
struct OwnUnit {
    // Either text may be absent when only one file of a number starts with the marker.
    std::optional<std::string> timer, service;
};

// The unit's number of an own unit file name ("hlasovnik-plan-12.timer" → 12), and its type.
std::optional<int> UnitNumber(const std::string& name, std::string& type) {
    // "hlasovnik-plan-012.timer", "hlasovnik-plan-.timer" and "hlasovnik-plan-3.socket" give
    // nothing. At most six digits keeps std::stoi in the range of int.
    if (!name.starts_with(kUnitPrefix)) return std::nullopt;
    // The last dot is taken, so "hlasovnik-plan-1.x.timer" leaves the digits "1.x", which fail the
    // digit test.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    type = name.substr(dot + 1);
    if (type != "timer" && type != "service") return std::nullopt;
    const std::string digits = name.substr(kUnitPrefix.size(), dot - kUnitPrefix.size());
    // Plain decimal, no leading zero, so that each number has one name.
    if (digits.empty() || digits.size() > 6 || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoi(digits);
}

std::string UnitName(int number, std::string_view type) {
    return std::string(kUnitPrefix) + std::to_string(number) + "." + std::string(type);
}

// The text of a file the program wrote: a regular file that starts with the marker line.
std::optional<std::string> OwnFileText(const fs::path& file) {
    std::error_code ec;
    // Looks at the path itself, so a symbolic link is never read as one of the program's files;
    // more than 64 KiB is not read either.
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return std::nullopt;
    TFileBytes read = ReadRegularFile(file, 64 * 1024);
    if (read.code != 0) return std::nullopt;
    const std::string marker = std::string(kPlanUnitMarker) + "\n";
    if (!read.bytes.starts_with(marker)) return std::nullopt;
    return std::move(read.bytes);
}

std::map<int, OwnUnit> OwnUnits() {
    std::map<int, OwnUnit> units;
    std::error_code ec;
    // A missing folder or any error while iterating ends the list there, giving fewer units or
    // none.
    for (fs::directory_iterator it(UserUnitFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::string type;
        const auto number = UnitNumber(name, type);
        if (!number) continue;
        auto text = OwnFileText(it->path());
        if (!text) continue; // a unit of that name someone else wrote
        (type == "timer" ? units[*number].timer : units[*number].service) = std::move(text);
    }
    return units;
}

// "systemctl --user <arguments>"; an error line for `errors` when it fails.
bool Systemctl(const std::vector<std::string>& arguments, std::string& errors,
               ProgramResult* result = nullptr) {
    std::vector<std::string> all{"--user"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    ProgramResult run = RunAndWait("systemctl", all, kSystemctlTimeoutMs);
    const bool ok = run.started && run.exitCode == 0;
    if (!ok) {
        // Standard error is preferred, then standard output, without trailing line breaks; a fixed
        // text replaces it when systemctl did not start, timed out or said nothing.
        std::string said = run.errors.empty() ? run.output : run.errors;
        while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
        if (!run.started)
            said = "program systemctl nelze spustit";
        else if (run.timedOut)
            said = "neodpověděl do " + std::to_string(kSystemctlTimeoutMs / 1000) + " s";
        else if (said.empty())
            said = "skončil s kódem " + std::to_string(run.exitCode);
        if (!errors.empty()) errors += "\r";
        std::string command = "systemctl --user";
        for (const std::string& a : arguments) command += " " + a;
        // The command as run plus what it said, converted to Windows-1250 like the other error
        // texts.
        errors += Utf8ToCp1250(command + ": " + said);
    }
    // Filled on failure too, so ProbeUserManager can tell "not started" from "timed out".
    if (result) *result = std::move(run);
    return ok;
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

bool RemoveFile(const fs::path& file) {
    std::error_code ec;
    // Removing a file that is already gone gives no error, so it counts as removed.
    fs::remove(file, ec);
    return !ec;
}

fs::path AutostartFile() {
    return UserConfigFolder() / "autostart" / kPlanAutostartFileName;
}

// A desktop entry whose Exec imports the display variables into the user manager at each login.
std::string AutostartText() {
    std::string exec = "systemctl --user import-environment";
    for (const char* name : kPlanDisplayVariables) exec += std::string(" ") + name;
    return std::string(kPlanUnitMarker) + "\n[Desktop Entry]\nType=Application\n" +
           "Name=Hlasovnik: displej pro plán spouštění\n" +
           "Comment=Předá správci služeb systemd displej sezení, aby se plánovaná okna "
           "ukázala.\n" +
           "Exec=" + exec + "\nNoDisplay=true\nTerminal=false\n";
}

// Whether the manager's environment gives the variable a value.
bool ManagerHas(const UserManager& manager, std::string_view name) {
    const std::string start = std::string(name) + "=";
    return std::any_of(manager.environment.begin(), manager.environment.end(),
                       [&](const std::string& line) {
                           // "DISPLAY=" with nothing after it does not count as a value.
                           return line.starts_with(start) && line.size() > start.size();
                       });
}

} // namespace

fs::path UserConfigFolder() {
    const fs::path config = Env("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME counts only when it is absolute; otherwise $HOME/.config is used, and an
    // unset HOME leaves the relative ".config".
    if (config.is_absolute()) return config;
    return fs::path(Env("HOME")) / ".config";
}

fs::path UserUnitFolder() {
    return UserConfigFolder() / "systemd" / "user";
}

std::string PlanOnCalendar(const PlanRow& row) {
    std::string days;
    // Workdays at 7:25 give "Mon..Fri *-*-* 07:25:00", every day every hour at :00 gives "*-*-*
    // *:00:00", and Monday, Wednesday and Friday at 19:55 give "Mon,Wed,Fri *-*-* 19:55:00".
    if (row.days == kWorkdays) {
        days = "Mon..Fri ";
    } else if (row.days != kEveryDay) {
        for (int day = 0; day < 7; ++day) {
            if (!(row.days & (1u << day))) continue;
            if (!days.empty()) days += ',';
            days += kCalendarDays[day];
        }
        days += ' ';
    }
    const std::string hour = row.hour == kEveryHour ? std::string("*") : TwoDigits(row.hour);
    return days + "*-*-* " + hour + ":" + TwoDigits(row.minute) + ":00";
}

std::vector<std::string> PlanStartArguments(const PlanRow& row, std::span<const PlanKind> kinds) {
    const PlanKind* kind = FindPlanKind(kinds, row.keyword);
    std::vector<std::string> arguments;
    // A keyword that `kinds` lack gives no arguments at all.
    if (!kind) return arguments;
    if (!kind->freeText && !kind->keyword.empty()) arguments.push_back(Utf8(kind->keyword));
    // The kind menu takes no argument; a free text is its argument alone.
    if (!kind->keyword.empty() && !row.argument.empty()) arguments.push_back(Utf8(row.argument));
    return arguments;
}

// Quotes one word for an ExecStart line: `\` and `"` are escaped, control bytes become \xNN, "%"
// and "$" are doubled so systemd expands neither specifiers nor variables, and other bytes, UTF-8
// ones included, pass unchanged. `50% "x"` becomes `"50%% \"x\""`.
std::string QuoteUnitWord(std::string_view utf8) {
    std::string word = "\"";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            word += '\\';
            word += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            word += escaped;
        } else if (c == '%' || c == '$') {
            word += c;
            word += c;
        } else {
            word += c;
        }
    }
    return word + "\"";
}

// Persistent=false means starts missed while the machine was off are not made up afterwards;
// AccuracySec=1s lets the timer fire within a second of its time.
std::string PlanTimerText(const PlanRow& row, std::span<const PlanKind> kinds) {
    return std::string(kPlanUnitMarker) + "\n[Unit]\nDescription=" + Description(row, kinds) +
           "\n\n[Timer]\nOnCalendar=" + PlanOnCalendar(row) +
           "\nPersistent=false\nAccuracySec=1s\n\n[Install]\nWantedBy=timers.target\n";
}

std::string PlanServiceText(const PlanRow& row, std::span<const PlanKind> kinds,
                            const fs::path& program) {
    // The program's path is the first quoted word, followed by each argument from
    // PlanStartArguments.
    std::string exec = QuoteUnitWord(program.string());
    for (const std::string& argument : PlanStartArguments(row, kinds))
        exec += " " + QuoteUnitWord(argument);
    return std::string(kPlanUnitMarker) + "\n[Unit]\nDescription=" + Description(row, kinds) +
           "\n\n[Service]\nType=exec\nExecStart=" + exec +
           "\n# Co okno samo spustí (jiný druh, prohlížeč, aktualizaci), žije i po jeho zavření.\n"
           "KillMode=process\n";
}

// Quotes a word for the shell that cron runs: "'" becomes '\'' and "%" becomes \%, because cron
// turns a bare "%" into a line break. "it's" becomes 'it'\''s'.
std::string QuoteCronWord(std::string_view utf8) {
    std::string word = "'";
    for (const char c : utf8) {
        if (c == '\'')
            word += "'\\''";
        else if (c == '%')
            word += "\\%";
        else
            word += c;
    }
    return word + "'";
}

std::vector<std::string>
PlanCrontabLines(std::span<const PlanRow> rows, std::span<const PlanKind> kinds,
                 const fs::path& program,
                 const std::function<std::string(const char*)>& environment) {
    std::vector<std::string> lines;
    std::string variables;
    for (const char* name : kPlanDisplayVariables) {
        const std::string value = environment(name);
        // Only the display variables that have a value go in front of each command.
        if (!value.empty()) variables += std::string(name) + "=" + QuoteCronWord(value) + " ";
    }
    // When neither display is known, a comment line comes first and DISPLAY=':0' is put in front
    // of the others.
    if (environment("DISPLAY").empty() && environment("WAYLAND_DISPLAY").empty()) {
        lines.push_back("# Displej tohoto sezení není znám (DISPLAY ani WAYLAND_DISPLAY): "
                        "DISPLAY=:0 je obvyklý, upravte ho podle sebe.");
        variables = "DISPLAY=':0' " + variables;
    }
    for (const PlanRow& row : rows) {
        if (!row.enabled) continue;
        std::string days;
        if (row.days == kEveryDay) {
            days = "*";
        } else if (row.days == kWorkdays) {
            days = "1-5";
        } else {
            // cron counts the days from Sunday (0).
            for (int cronDay = 0; cronDay < 7; ++cronDay) {
                // cron day 0 is Sunday, bit 6; day 1 is Monday, bit 0. Monday, Wednesday and
                // Friday give "1,3,5", and Saturday with Sunday gives "0,6".
                const int bit = cronDay == 0 ? 6 : cronDay - 1;
                if (!(row.days & (1u << bit))) continue;
                if (!days.empty()) days += ',';
                days += std::to_string(cronDay);
            }
        }
        // Minute, then hour, both unpadded: "25 7 * * 1-5 DISPLAY=':0' '/…/hlasovnik' 'MHD'".
        std::string line = std::to_string(row.minute) + " " +
                           (row.hour == kEveryHour ? std::string("*") : std::to_string(row.hour)) +
                           " * * " + days + " " + variables + QuoteCronWord(program.string());
        for (const std::string& argument : PlanStartArguments(row, kinds))
            line += " " + QuoteCronWord(argument);
        lines.push_back(std::move(line));
    }
    return lines;
}

UserManager ProbeUserManager() {
    UserManager manager;
    std::string errors;
    ProgramResult run;
    // A successful show-environment is the sign of a working manager, and its standard output
    // holds the NAME=value lines; empty lines are dropped.
    if (Systemctl({"show-environment"}, errors, &run)) {
        manager.available = true;
        std::size_t start = 0;
        while (start < run.output.size()) {
            std::size_t end = run.output.find('\n', start);
            if (end == std::string::npos) end = run.output.size();
            if (end > start) manager.environment.push_back(run.output.substr(start, end - start));
            start = end + 1;
        }
        return manager;
    }
    if (!run.started) {
        manager.problem =
            std::string("Správce služeb systemd tu není (program systemctl chybí)."_cz);
        return manager;
    }
    std::string said = run.errors.empty() ? run.output : run.errors;
    // Only the first line of what systemctl said is kept; a timeout replaces it with
    // "neodpověděl".
    if (const std::size_t end = said.find('\n'); end != std::string::npos) said.resize(end);
    if (run.timedOut) said = "neodpověděl";
    manager.problem = std::string("Správce služeb systemd pro uživatele není k dispozici "
                                  "(systemctl --user: "_cz) +
                      Utf8ToCp1250(said) + ").";
    return manager;
}

// The file names of both halves of every unit of the program, sorted.
std::vector<std::string> OwnPlanUnits() {
    std::vector<std::string> names;
    for (const auto& [number, unit] : OwnUnits()) {
        if (unit.service) names.push_back(UnitName(number, "service"));
        if (unit.timer) names.push_back(UnitName(number, "timer"));
    }
    std::sort(names.begin(), names.end());
    return names;
}

PlanOutcome ApplyPlan(std::span<const PlanRow> rows, std::span<const PlanKind> kinds,
                      const fs::path& program) {
    PlanOutcome outcome;
    // The units the rows ask for; equal rows are one start.
    struct Wanted {
        std::string timer, service;
        // Zero means no number yet; assigned numbers start at 1.
        int number = 0;
    };
    std::vector<Wanted> wanted;
    for (const PlanRow& row : rows) {
        // Disabled rows and rows whose keyword `kinds` lack get no unit.
        if (!row.enabled || !FindPlanKind(kinds, row.keyword)) continue;
        Wanted unit{PlanTimerText(row, kinds), PlanServiceText(row, kinds, program)};
        // Rows that give identical timer and service texts make a single unit.
        const bool twice = std::any_of(wanted.begin(), wanted.end(), [&](const Wanted& w) {
            return w.timer == unit.timer && w.service == unit.service;
        });
        if (!twice) wanted.push_back(std::move(unit));
    }
    std::map<int, OwnUnit> own = OwnUnits();
    // Nothing planned and nothing of ours in place: no manager to ask.
    if (wanted.empty() && own.empty() && !Exists(AutostartFile())) return outcome;

    const UserManager manager = ProbeUserManager();
    if (!manager.available) {
        outcome.code = 1;
        outcome.message = manager.problem;
        // The crontab lines come from all rows, with the display taken from this process's
        // environment.
        outcome.crontab = PlanCrontabLines(rows, kinds, program, Env);
        return outcome;
    }

    // A unit in place keeps its number while a row asks for exactly it; the others go.
    std::vector<int> kept;
    // Each unit in place matches at most one wanted unit, and only when both texts are equal; the
    // lowest matching number wins because the map is ordered.
    for (Wanted& unit : wanted) {
        for (const auto& [number, existing] : own) {
            if (std::find(kept.begin(), kept.end(), number) != kept.end()) continue;
            if (existing.timer == unit.timer && existing.service == unit.service) {
                unit.number = number;
                kept.push_back(number);
                break;
            }
        }
    }
    // A new unit takes the first number free of any file: a file of that name someone else
    // wrote stays as it is.
    const fs::path folder = UserUnitFolder();
    // A number is taken by any unit of the program, kept or about to go, by any file of either
    // name, or by a wanted unit. With units 1 and 3 in place and a foreign
    // "hlasovnik-plan-2.timer", new units get 4, then 5.
    const auto taken = [&](int number) {
        return own.count(number) || Exists(folder / UnitName(number, "timer")) ||
               Exists(folder / UnitName(number, "service")) ||
               std::any_of(wanted.begin(), wanted.end(),
                           [&](const Wanted& w) { return w.number == number; });
    };
    int next = 1;
    for (Wanted& unit : wanted) {
        if (unit.number != 0) continue;
        while (taken(next)) ++next;
        unit.number = next;
    }

    std::string errors;
    std::vector<std::string> stopping;
    // Only timers are disabled; a service has no install section, and its timer starts it.
    for (const auto& [number, existing] : own)
        if (std::find(kept.begin(), kept.end(), number) == kept.end() && existing.timer)
            stopping.push_back(UnitName(number, "timer"));
    if (!stopping.empty()) {
        std::vector<std::string> arguments{"disable", "--now"};
        arguments.insert(arguments.end(), stopping.begin(), stopping.end());
        // A failed disable is recorded, and the files are removed anyway.
        Systemctl(arguments, errors);
    }
    for (const auto& [number, existing] : own) {
        if (std::find(kept.begin(), kept.end(), number) != kept.end()) continue;
        bool gone = true;
        // The `&& gone` comes after the call, so the service's removal is tried even when the
        // timer's failed.
        if (existing.timer) gone = RemoveFile(folder / UnitName(number, "timer")) && gone;
        if (existing.service) gone = RemoveFile(folder / UnitName(number, "service")) && gone;
        if (gone)
            ++outcome.removed;
        else
            errors += (errors.empty() ? "" : "\r") + std::string("Časovač "_cz) +
                      UnitName(number, "timer") + std::string(" nešel smazat."_cz);
    }

    std::vector<std::string> timers;
    // When the folder cannot be made, no unit is written and every wanted unit is dropped, kept
    // ones included, so no timer gets enabled.
    if (!wanted.empty() && ForceFolders(folder) != 0) {
        errors += (errors.empty() ? "" : "\r") + std::string("Složku "_cz) +
                  Utf8ToCp1250(folder.string()) + std::string(" nelze vytvořit."_cz);
        wanted.clear();
    }
    for (const Wanted& unit : wanted) {
        const bool keep = std::find(kept.begin(), kept.end(), unit.number) != kept.end();
        // A kept unit already has these exact texts and is not written again.
        if (!keep) {
            // The service is written before the timer, so a timer never appears without its
            // service; when the timer's write fails, the service just written is removed.
            const int a =
                ReplaceFileAtomically(folder / UnitName(unit.number, "service"), unit.service);
            const int b =
                a == 0 ? ReplaceFileAtomically(folder / UnitName(unit.number, "timer"), unit.timer)
                       : a;
            if (b != 0) {
                errors += (errors.empty() ? "" : "\r") + std::string("Časovač "_cz) +
                          UnitName(unit.number, "timer") +
                          std::string(" nelze zapsat (chyba systému č. "_cz) + std::to_string(b) +
                          ").";
                RemoveFile(folder / UnitName(unit.number, "service"));
                continue;
            }
        }
        timers.push_back(UnitName(unit.number, "timer"));
    }

    // The reload comes after every file change and before the enable, so the manager sees the new
    // and removed units.
    Systemctl({"daemon-reload"}, errors);

    // The desktop's display for the started windows, when the desktop has not handed it over.
    for (const char* name : kPlanDisplayVariables)
        if (!Env(name).empty() && !ManagerHas(manager, name)) outcome.imported.push_back(name);
    if (!outcome.imported.empty()) {
        std::vector<std::string> arguments{"import-environment"};
        arguments.insert(arguments.end(), outcome.imported.begin(), outcome.imported.end());
        // After a failed import the list is emptied, so no autostart entry is written and nothing
        // is reported as handed over.
        if (!Systemctl(arguments, errors)) outcome.imported.clear();
    }
    if (!timers.empty()) {
        std::vector<std::string> arguments{"enable", "--now"};
        arguments.insert(arguments.end(), timers.begin(), timers.end());
        // All timers are enabled in one call, and the count is set only when that call succeeds.
        if (Systemctl(arguments, errors)) outcome.timers = static_cast<int>(timers.size());
    }

    // At each login the same hand-over, while timers remain.
    const fs::path autostart = AutostartFile();
    const bool ours = OwnFileText(autostart).has_value();
    if (timers.empty()) {
        // With no timers left, only the program's own autostart entry is removed; a foreign file
        // at that path stays.
        if (ours) RemoveFile(autostart);
    } else if (!outcome.imported.empty() && !ours && !Exists(autostart)) {
        if (ForceFolders(autostart.parent_path()) != 0 ||
            ReplaceFileAtomically(autostart, AutostartText()) != 0)
            errors += (errors.empty() ? "" : "\r") +
                      std::string("Položku automatického spuštění "_cz) +
                      Utf8ToCp1250(autostart.string()) + std::string(" nelze zapsat."_cz);
    }
    // The note is added when neither the manager nor this process knows any display.
    if (!timers.empty() && !ManagerHas(manager, "DISPLAY") &&
        !ManagerHas(manager, "WAYLAND_DISPLAY") && Env("DISPLAY").empty() &&
        Env("WAYLAND_DISPLAY").empty())
        outcome.note = std::string("Správce služeb nezná displej (DISPLAY ani WAYLAND_DISPLAY) a "
                                   "program ho nemá odkud vzít: plánovaná okna se ukážou, až "
                                   "displej předá desktop, nebo po spuštění „hlasovnik --plan“ "
                                   "v terminálu desktopu."_cz);
    // Any recorded error makes the outcome code 2, even though the other steps were carried out.
    if (!errors.empty()) {
        outcome.code = 2;
        outcome.message = errors;
    }
    return outcome;
}

PlanOutcome RemovePlan() {
    PlanOutcome outcome;
    const std::map<int, OwnUnit> own = OwnUnits();
    const fs::path autostart = AutostartFile();
    // Checked first, so the entry can be removed even when no unit is left and no manager is
    // asked.
    const bool autostartOurs = OwnFileText(autostart).has_value();
    if (own.empty()) {
        if (autostartOurs) RemoveFile(autostart);
        return outcome;
    }
    const UserManager manager = ProbeUserManager();
    if (!manager.available) {
        outcome.code = 1;
        outcome.message = manager.problem;
        return outcome;
    }
    std::string errors;
    std::vector<std::string> arguments{"disable", "--now"};
    for (const auto& [number, unit] : own)
        if (unit.timer) arguments.push_back(UnitName(number, "timer"));
    // More than two arguments means at least one timer follows "disable --now".
    if (arguments.size() > 2) Systemctl(arguments, errors);
    const fs::path folder = UserUnitFolder();
    for (const auto& [number, unit] : own) {
        bool gone = true;
        if (unit.timer) gone = RemoveFile(folder / UnitName(number, "timer")) && gone;
        if (unit.service) gone = RemoveFile(folder / UnitName(number, "service")) && gone;
        // A unit counts as removed only when all of its files are gone.
        if (gone) ++outcome.removed;
    }
    // The reload runs even when the disable failed, so the manager drops the deleted files.
    Systemctl({"daemon-reload"}, errors);
    if (autostartOurs) RemoveFile(autostart);
    if (!errors.empty()) {
        outcome.code = 2;
        outcome.message = errors;
    }
    return outcome;
}
