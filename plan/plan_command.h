#pragma once
// "hlasovnik --plan [off]": the saved plan put into effect (or taken out) without a window, and
// each row told with its next start on standard output, in Czech (UTF-8).

#include "plan/plan.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>

// Exit codes of the command.
enum PlanCommandCode {
    kPlanCommandDone = 0,
    kPlanCommandFailed = 1,    // a unit or Plan.dat could not be handled; said on standard error
    kPlanCommandUsage = 2,     // an argument other than "off"
    kPlanCommandNoManager = 3, // no systemd user manager: nothing changed, crontab lines shown
};

// `arguments` are those after "--plan". The plan is read from <programFolder>/Plan.dat and
// starts <programFolder>/hlasovnik.
int PlanCommand(std::span<const std::string_view> arguments, std::span<const PlanKind> kinds,
                const std::filesystem::path& programFolder, std::FILE* out, std::FILE* err);
