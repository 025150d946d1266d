#pragma once
// Putting the plan into effect: each row that is switched on becomes a systemd user timer with its
// service, hlasovnik-plan-<n>.timer and hlasovnik-plan-<n>.service in
// $XDG_CONFIG_HOME/systemd/user (~/.config/systemd/user by default). The program knows its own
// units by that name and by the first line it writes in them, and never touches another. Where
// no systemd user manager answers, nothing changes and the same starts are offered as crontab
// lines. Unit texts and crontab lines are UTF-8.

#include "plan/plan.h"

#include <array>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The first line of every unit the program writes.
inline constexpr std::string_view kPlanUnitMarker =
    "# Hlasovnik: plán spouštění. Soubor spravuje program; ruční změny přepíše nebo smaže.";
// The autostart entry that hands the desktop's display to the user manager at each login.
inline constexpr const char* kPlanAutostartFileName = "hlasovnik-plan-prostredi.desktop";

// The variables a started window needs from the desktop session.
inline constexpr std::array<const char*, 4> kPlanDisplayVariables = {
    "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR"};

// $XDG_CONFIG_HOME (an absolute one), else ~/.config.
std::filesystem::path UserConfigFolder();
// <UserConfigFolder>/systemd/user.
std::filesystem::path UserUnitFolder();

// The row's OnCalendar value: "Mon..Fri *-*-* 07:25:00" style ("Mon,Wed,Fri *-*-* 07:25:00",
// "*-*-* *:05:00" every hour of every day).
std::string PlanOnCalendar(const PlanRow& row);
// The parameters the program starts with for the row (UTF-8): the keyword and the argument when
// there is one, a free text's argument alone, nothing for the kind menu.
std::vector<std::string> PlanStartArguments(const PlanRow& row, std::span<const PlanKind> kinds);
// A word of ExecStart= by the unit-file rules: in double quotes, with "\" and "\"" escaped,
// control characters as \xNN, "%" as "%%" and "$" as "$$", so it reaches the program as it is.
std::string QuoteUnitWord(std::string_view utf8);
// The texts of the row's two units (without the unit's number, so that equal rows give equal
// texts): the timer and the service starting `program`.
std::string PlanTimerText(const PlanRow& row, std::span<const PlanKind> kinds);
std::string PlanServiceText(const PlanRow& row, std::span<const PlanKind> kinds,
                            const std::filesystem::path& program);

// A word for /bin/sh in a crontab line: in single quotes, with "%" escaped for cron.
std::string QuoteCronWord(std::string_view utf8);
// One crontab line per row that is switched on, with the display variables the program has
// (`environment` gives a variable's value, "" when unset); when it has no display at all a
// comment line says so and DISPLAY=:0 stands in.
std::vector<std::string>
PlanCrontabLines(std::span<const PlanRow> rows, std::span<const PlanKind> kinds,
                 const std::filesystem::path& program,
                 const std::function<std::string(const char*)>& environment);

// What putting the plan into effect (or taking it out) did.
struct PlanOutcome {
    // 0 done; 1 no systemd user manager: nothing changed; 2 done in part, `message` says what
    // failed.
    int code = 0;
    std::string message;               // Czech (Windows-1250); empty when all went well
    std::vector<std::string> crontab;  // code 1: the crontab lines (UTF-8)
    int timers = 0;                    // timers in effect now
    int removed = 0;                   // units of removed rows taken out
    std::vector<std::string> imported; // display variables handed to the user manager
    std::string note; // Czech (Windows-1250): what the user should know though all went well
};

// Whether a systemd user manager answers ("systemctl --user"), and what it says when not.
struct UserManager {
    bool available = false;
    std::string problem;                  // Czech (Windows-1250) when not available
    std::vector<std::string> environment; // its environment, "NAME=value" lines
};
UserManager ProbeUserManager();

// The rows switched on as timers, every other unit of the program's taken out (stopped,
// disabled, removed), then the user manager reloaded and the timers enabled and started. The
// display variables the manager lacks are imported from this process's environment, and an
// autostart entry does the same at each login while timers remain. `program` is the
// executable the services start.
PlanOutcome ApplyPlan(std::span<const PlanRow> rows, std::span<const PlanKind> kinds,
                      const std::filesystem::path& program);
// Every unit the program made taken out, and its autostart entry.
PlanOutcome RemovePlan();
// The program's units now in the unit folder (file names), sorted.
std::vector<std::string> OwnPlanUnits();
