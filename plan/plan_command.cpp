/*
 * Runs the "--plan" command line. With no argument it reads Plan.dat through ShowPlan, lists each
 * line with its caption and next start, and then hands the rows that read to ApplyPlan. With "off"
 * it calls RemovePlan. Outcome code 1 means there is no user manager and nothing changed; code 2
 * is a partial failure, told on `err`; each maps to its own exit code. Texts are held in
 * Windows-1250 and turn into UTF-8 only in Say.
 */
#include "plan/plan_command.h"

#include "common/cp1250.h"
#include "plan/plan_units.h"
#include "settings/ini.h"

#include <csignal>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A line of program text (Windows-1250) on the terminal.
void Say(std::FILE* to, std::string_view cp1250) {
    std::string text = Cp1250ToUtf8(cp1250);
    // "\r" separates the lines inside one message, as the usage text and the joined errors use it;
    // on the terminal each becomes a line break.
    for (char& c : text)
        if (c == '\r') c = '\n';
    std::fprintf(to, "%s\n", text.c_str());
    // Flushing after each line keeps `out` and `err` in the order they were written when both go
    // to one terminal.
    std::fflush(to); // the two streams in the order they were written
}

// "MHD, Po–Pá 7:25" or "TEXT „Dobrý den“, So, Ne 9:00".
std::string RowCaption(const PlanRow& row, std::span<const PlanKind> kinds) {
    std::string text = PlanKindCaption(row.keyword, kinds);
    if (!row.argument.empty()) text += std::string(" „"_cz) + row.argument + std::string("“"_cz);
    return text + ", " + PlanDaysCaption(row.days) + " " + PlanTimeCaption(row);
}

int ShowPlan(const fs::path& folder, std::span<const PlanKind> kinds, PlanFile& plan,
             std::FILE* out, std::FILE* err) {
    const fs::path file = folder / kPlanFileName;
    // The returned code is not needed here: PlanReadWhole checks plan.readCode.
    ReadPlan(folder, kinds, plan);
    if (!PlanReadWhole(plan)) {
        Say(err, PopisChyb({{file, plan.readCode, 0}}));
        Say(err, "Plán spouštění zůstává, jak byl."_cz);
        return kPlanCommandFailed;
    }
    if (plan.lines.empty()) {
        Say(out,
            std::string("Plán spouštění je prázdný ("_cz) + Utf8ToCp1250(file.string()) + ").");
        return kPlanCommandDone;
    }
    Say(out, std::string("Plán spouštění ("_cz) + Utf8ToCp1250(file.string()) + "):");
    const TDateTime now = Now();
    int number = 0;
    for (const PlanLine& line : plan.lines) {
        // Numbers count every line, the ones that do not read included, so they follow the file's
        // non-empty lines.
        std::string text = std::string("  ") + std::to_string(++number) + ". ";
        if (line.row)
            text += RowCaption(*line.row, kinds) + std::string(" – "_cz) +
                    NextPlanStartText(*line.row, now);
        else
            text += std::string("řádek nejde přečíst, zůstává, jak je: „"_cz) + line.text +
                    std::string("“"_cz);
        Say(out, text);
    }
    return kPlanCommandDone;
}

// Czech plural forms: 1 gives "1 časovač", 2–4 give "časovače", and 0 or 5 and more give
// "časovačů", for example "0 časovačů".
std::string TimersText(int count) {
    if (count == 1) return std::string("1 časovač"_cz);
    if (count >= 2 && count <= 4) return std::to_string(count) + std::string(" časovače"_cz);
    return std::to_string(count) + std::string(" časovačů"_cz);
}

} // namespace

int PlanCommand(std::span<const std::string_view> arguments, std::span<const PlanKind> kinds,
                const fs::path& programFolder, std::FILE* out, std::FILE* err) {
    // A reader that stops early ("| head") must not end the command halfway through the plan.
    std::signal(SIGPIPE, SIG_IGN);
    // Only a single "off" switches off; any other argument, or more than one, gets the usage text.
    const bool off = arguments.size() == 1 && arguments[0] == "off";
    if (!arguments.empty() && !off) {
        Say(err,
            "Použití: hlasovnik --plan      zapne plán spouštění uložený v Plan.dat\r"
            "         hlasovnik --plan off  odebere všechny časovače, které program vytvořil"_cz);
        return kPlanCommandUsage;
    }
    // Used only in the messages, to show where the units live.
    const fs::path folder = UserUnitFolder();
    if (off) {
        const PlanOutcome outcome = RemovePlan();
        // Code 1 is a missing user manager; nothing was removed, so the count is not shown.
        if (outcome.code == 1) {
            Say(err, outcome.message);
            Say(err, "Nic se nezměnilo."_cz);
            return kPlanCommandNoManager;
        }
        // When an error (code 2) comes with no removals, the line still reads "odebráno 0
        // časovačů", and the error follows it.
        if (outcome.removed == 0 && outcome.code == 0)
            Say(out, "Program nemá žádný časovač, plán spouštění je vypnutý."_cz);
        else
            Say(out, std::string("Plán spouštění je vypnutý: odebráno "_cz) +
                         TimersText(outcome.removed) + " (" + Utf8ToCp1250(folder.string()) + ").");
        if (outcome.code == 2) {
            Say(err, outcome.message);
            return kPlanCommandFailed;
        }
        return kPlanCommandDone;
    }

    PlanFile plan;
    // ShowPlan fails only when Plan.dat was not read whole; the units then stay as they are.
    if (const int shown = ShowPlan(programFolder, kinds, plan, out, err); shown != 0) return shown;
    std::vector<PlanRow> rows;
    // Lines that do not read get no timer; disabled rows are passed on, and ApplyPlan itself skips
    // them.
    for (const PlanLine& line : plan.lines)
        if (line.row) rows.push_back(*line.row);
    const PlanOutcome outcome = ApplyPlan(rows, kinds, programFolder / kPlanProgramName);
    if (outcome.code == 1) {
        Say(err, outcome.message);
        Say(err, "Plán se proto nezapnul a nic se nezměnilo. Tytéž starty jako řádky pro crontab "
                 "(vložte je příkazem crontab -e):"_cz);
        // Written without Say because the crontab lines are already UTF-8.
        for (const std::string& line : outcome.crontab) std::fprintf(out, "%s\n", line.c_str());
        return kPlanCommandNoManager;
    }
    if (outcome.code == 2) {
        Say(err, "Plán spouštění se nepodařilo zapnout celý:"_cz);
        Say(err, outcome.message);
        return kPlanCommandFailed;
    }
    std::string result = outcome.timers == 0
                             ? std::string("Žádný řádek není zapnutý, program nemá žádný "
                                           "časovač."_cz)
                             : std::string("Plán spouštění je zapnutý: "_cz) +
                                   TimersText(outcome.timers) + " systemd (" +
                                   Utf8ToCp1250(folder.string()) + ").";
    // Units whose rows were deleted are counted apart from the active timers.
    if (outcome.removed > 0)
        result += std::string(" Odebráno po odstraněných řádcích: "_cz) +
                  TimersText(outcome.removed) + ".";
    Say(out, result);
    // Lists the display variables ApplyPlan handed to the manager in this run.
    if (!outcome.imported.empty()) {
        std::string names;
        for (const std::string& name : outcome.imported)
            names += (names.empty() ? "" : ", ") + name;
        Say(out, std::string("Správci služeb předán displej sezení: "_cz) + names + ".");
    }
    if (!outcome.note.empty()) Say(out, outcome.note);
    return kPlanCommandDone;
}
