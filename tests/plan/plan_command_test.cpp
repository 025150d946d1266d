// "hlasovnik --plan" as a user runs it in a terminal: the real program in a folder of its own, a
// private XDG_CONFIG_HOME, systemctl replaced by a stand-in that records its calls, and a display
// that does not exist (the command must not need one).

#include "common/cp1250.h"
#include "plan/plan_units.h"
#include "platform/process.h"
#include "tests/support/systemctl_stand_in.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_desktop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;

class PlanCommandTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so dir_ already exists when the program is copied
    // into it; the units' ExecStart lines are later expected to name this copy.
    PlanCommandTest() { fs::copy_file(HL_PROGRAM, dir_ / "hlasovnik"); }

    // Plan.dat with these lines (UTF-8 here), Windows-1250 and CR LF as the program writes it.
    void Plan(std::initializer_list<const char*> lines) {
        // Each call rebuilds Plan.dat from scratch, so a second call replaces the whole plan;
        // every line, the last included, gets CR LF.
        std::string text;
        for (const char* line : lines) text += Utf8ToCp1250(line) + "\r\n";
        dir_.write("Plan.dat", text);
    }

    // Runs the copy through env, so the variables below apply to the program alone, with "--plan"
    // followed by any arguments the test passes.
    ProgramResult Run(const SystemctlStandIn& systemctl, std::vector<std::string> arguments) {
        std::vector<std::string> command{"-u",
                                         "WAYLAND_DISPLAY",
                                         "PATH=" + systemctl.Path(),
                                         "DISPLAY=:97",
                                         "XAUTHORITY=/tmp/hlasovnik-test-xauthority",
                                         "QT_QPA_PLATFORM=xcb",
                                         "HLASOVNIK_FIXED_TIME=2026-12-13 08:37",
                                         (dir_ / "hlasovnik").string(),
                                         "--plan"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunAndWait("env", command, 120000);
    }

    // The folder where the program is expected to write its systemd user units, under this test's
    // config folder.
    fs::path Units() const { return desktop_.path() / "config" / "systemd" / "user"; }

    // The files in the unit folder, sorted.
    std::vector<std::string> UnitFiles() const {
        // With an error_code the iteration does not throw on a missing folder; it just yields no
        // names.
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Units(), ec))
            names.push_back(entry.path().filename().string());
        // Sorted so the result can be compared whole with a sorted expected list, whatever order
        // the directory gives.
        std::sort(names.begin(), names.end());
        return names;
    }

    TestDesktop desktop_; // XDG_CONFIG_HOME of this test alone
    TempDir dir_;         // the program folder
};

// True only if systemd-analyze runs and exits with 0.
bool HaveSystemdAnalyze() {
    return RunAndWait("systemd-analyze", {"--version"}, 30000).exitCode == 0;
}

// Every OnCalendar line through `systemd-analyze calendar`, every unit through
// `systemd-analyze verify --user`.
void ExpectSystemdAccepts(const fs::path& units, const std::vector<std::string>& names) {
    // An ASSERT here ends only this helper; the failure is still recorded on the test.
    ASSERT_TRUE(HaveSystemdAnalyze()) << "systemd-analyze is missing (Debian package systemd)";
    // One systemd-analyze call checks every calendar expression: the subcommand comes first and
    // each timer's expression is appended after it.
    std::vector<std::string> calendars{"calendar"};
    // verify runs through env with XDG_RUNTIME_DIR set to a "run" folder beside the config folder;
    // that folder is created with owner-only access before the call.
    std::vector<std::string> verify{"XDG_RUNTIME_DIR=" + (units / ".." / ".." / "run").string(),
                                    "systemd-analyze", "verify", "--user"};
    fs::create_directories(units / ".." / ".." / "run");
    fs::permissions(units / ".." / ".." / "run", fs::perms::owner_all);
    // The newline on each side makes only a whole OnCalendar line match. Services have none, so
    // only timers add an expression, such as "Mon,Wed,Fri *-*-* 19:55:00".
    const std::regex onCalendar("\nOnCalendar=([^\n]*)\n");
    for (const std::string& name : names) {
        // Every named unit, service or timer, goes into the single verify call.
        verify.push_back((units / name).string());
        const std::string text = ReadBytes(units / name);
        std::smatch match;
        if (std::regex_search(text, match, onCalendar)) calendars.push_back(match[1]);
    }
    const ProgramResult calendar = RunAndWait("systemd-analyze", calendars, 60000);
    EXPECT_EQ(calendar.exitCode, 0) << calendar.errors;
    const ProgramResult verified = RunAndWait("env", verify, 60000);
    EXPECT_EQ(verified.exitCode, 0) << verified.errors;
    // Notes on the machine's own user units may come along; none on ours.
    EXPECT_EQ(verified.errors.find("hlasovnik"), std::string::npos) << verified.errors;
}

TEST_F(PlanCommandTest, PutsThePlanIntoEffectAndTakesOutExactlyARemovedRow) {
    Plan({"1|Po-Pá|07:25|MHD|", "1|Každý den|*:00|HODINY|",
          R"(1|Po,St,Pá|19:55|TEXT|Dobrý den, "Pavle", je 100% $HOME)", "0|So,Ne|09:00|TELEVIZE|2",
          "tohle není řádek plánu"});
    // Units of others in the same folder, one even named like ours.
    fs::create_directories(Units());
    // The foreign files lack kPlanUnitMarker, so a name like hlasovnik-plan-7.timer alone must not
    // make the program treat the file as its own.
    const std::string foreign = "[Timer]\nOnCalendar=daily\n";
    for (const char* name : {"jiny-program.timer", "hlasovnik-plan-7.timer"})
        std::ofstream(Units() / name) << foreign;

    SystemctlStandIn systemctl(SystemctlStandIn::kAnswers);
    const ProgramResult first = Run(systemctl, {});
    ASSERT_EQ(first.exitCode, 0) << first.output << first.errors;
    // "3 časovače" counts the timers of the three enabled rows; the disabled row is listed as
    // "Vypnuto" and the unreadable line is shown and kept as it is.
    for (const char* line : {
             "  1. MHD, Po–Pá 7:25 – Příště: pondělí 14. 12. 7:25\n",
             "  2. HODINY, Každý den každou hodinu v :00 – Příště: neděle 13. 12. 9:00\n",
             "  4. TELEVIZE „2“, So, Ne 9:00 – Vypnuto\n",
             "  5. řádek nejde přečíst, zůstává, jak je: „tohle není řádek plánu“\n",
             "Plán spouštění je zapnutý: 3 časovače systemd",
         })
        EXPECT_NE(first.output.find(line), std::string::npos) << line << "\n" << first.output;

    // One service and one timer for each enabled row.
    const std::vector<std::string> ours = {"hlasovnik-plan-1.service", "hlasovnik-plan-1.timer",
                                           "hlasovnik-plan-2.service", "hlasovnik-plan-2.timer",
                                           "hlasovnik-plan-3.service", "hlasovnik-plan-3.timer"};
    std::vector<std::string> expected = ours;
    expected.insert(expected.end(), {"hlasovnik-plan-7.timer", "jiny-program.timer"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(UnitFiles(), expected);
    const std::string program = (dir_ / "hlasovnik").string();
    // ExecStart quotes both the program path and the row's keyword.
    EXPECT_NE(ReadBytes(Units() / "hlasovnik-plan-1.service")
                  .find("\nExecStart=\"" + program + "\" \"MHD\"\n"),
              std::string::npos);
    // In the argument, double quotes are backslash-escaped, % becomes %% and $ becomes $$, so
    // systemd passes "100% $HOME" literally instead of expanding a specifier or a variable.
    EXPECT_NE(ReadBytes(Units() / "hlasovnik-plan-3.service")
                  .find("\nExecStart=\"" + program +
                        R"(" "Dobrý den, \"Pavle\", je 100%% $$HOME")" + "\n"),
              std::string::npos)
        << ReadBytes(Units() / "hlasovnik-plan-3.service");
    // The days Po,St,Pá become Mon,Wed,Fri, and 19:55 gains seconds.
    EXPECT_NE(ReadBytes(Units() / "hlasovnik-plan-3.timer")
                  .find("\nOnCalendar=Mon,Wed,Fri *-*-* 19:55:00\n"),
              std::string::npos);
    // Only the program's own units are verified; the foreign files are left out of the check.
    ExpectSystemdAccepts(Units(), ours);
    // The display of the session handed to the user manager, which lacked it, now and at each
    // login.
    EXPECT_EQ(systemctl.Calls(),
              (std::vector<std::string>{
                  "--user show-environment", "--user daemon-reload",
                  "--user import-environment DISPLAY XAUTHORITY",
                  "--user enable --now hlasovnik-plan-1.timer hlasovnik-plan-2.timer "
                  "hlasovnik-plan-3.timer"}));
    // The autostart entry re-imports the session variables into the user manager at each login.
    const fs::path autostart = desktop_.path() / "config" / "autostart" / kPlanAutostartFileName;
    EXPECT_NE(ReadBytes(autostart).find("\nExec=systemctl --user import-environment DISPLAY "
                                        "WAYLAND_DISPLAY XAUTHORITY XDG_RUNTIME_DIR\n"),
              std::string::npos);

    // The hourly clock removed: exactly its two units go, the others stay as they were.
    const std::string kept1 = ReadBytes(Units() / "hlasovnik-plan-1.service");
    // With the line above, a snapshot of two units taken before the second run, to show afterwards
    // that neither was rewritten.
    const std::string kept3 = ReadBytes(Units() / "hlasovnik-plan-3.timer");
    Plan({"1|Po-Pá|07:25|MHD|", R"(1|Po,St,Pá|19:55|TEXT|Dobrý den, "Pavle", je 100% $HOME)",
          "0|So,Ne|09:00|TELEVIZE|2", "tohle není řádek plánu"});
    SystemctlStandIn again(SystemctlStandIn::kAnswers,
                           "DISPLAY=:97\nXAUTHORITY=/tmp/hlasovnik-test-xauthority\n"
                           "XDG_RUNTIME_DIR=/run/user/1000\n");
    const ProgramResult second = Run(again, {});
    ASSERT_EQ(second.exitCode, 0) << second.output << second.errors;
    EXPECT_NE(second.output.find("Odebráno po odstraněných řádcích: 1 časovač."), std::string::npos)
        << second.output;
    // The removed row's timer is disabled first, then the daemon reloads, then the remaining
    // timers are enabled.
    EXPECT_EQ(again.Calls(),
              (std::vector<std::string>{"--user show-environment",
                                        "--user disable --now hlasovnik-plan-2.timer",
                                        "--user daemon-reload",
                                        "--user enable --now hlasovnik-plan-1.timer "
                                        "hlasovnik-plan-3.timer"}));
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [](const std::string& name) {
                                      return name.starts_with("hlasovnik-plan-2.");
                                  }),
                   expected.end());
    EXPECT_EQ(UnitFiles(), expected);
    // Byte-for-byte equal: the program left untouched the units whose rows did not change.
    EXPECT_EQ(ReadBytes(Units() / "hlasovnik-plan-1.service"), kept1);
    EXPECT_EQ(ReadBytes(Units() / "hlasovnik-plan-3.timer"), kept3);
    EXPECT_EQ(ReadBytes(Units() / "jiny-program.timer"), foreign);
    EXPECT_EQ(ReadBytes(Units() / "hlasovnik-plan-7.timer"), foreign);

    // "--plan off": every unit of the program goes, and its autostart entry; the others stay.
    SystemctlStandIn off(SystemctlStandIn::kAnswers);
    const ProgramResult taken = Run(off, {"off"});
    ASSERT_EQ(taken.exitCode, 0) << taken.output << taken.errors;
    // "2 časovače" are units 1 and 3, the only ones left after the second run.
    EXPECT_NE(taken.output.find("Plán spouštění je vypnutý: odebráno 2 časovače"),
              std::string::npos)
        << taken.output;
    // Without enable, the order is show-environment, then disable, then daemon-reload.
    EXPECT_EQ(off.Calls(), (std::vector<std::string>{
                               "--user show-environment",
                               "--user disable --now hlasovnik-plan-1.timer hlasovnik-plan-3.timer",
                               "--user daemon-reload"}));
    EXPECT_EQ(UnitFiles(),
              (std::vector<std::string>{"hlasovnik-plan-7.timer", "jiny-program.timer"}));
    // "off" also removes the autostart entry written by the first run.
    EXPECT_FALSE(fs::exists(autostart));
}

TEST_F(PlanCommandTest, WithoutAUserManagerNothingChangesAndCrontabLinesAreShown) {
    Plan({"1|Po-Pá|07:25|MHD|", "1|So,Ne|*:30|TEXT|Žluťoučký kůň"});
    SystemctlStandIn systemctl(SystemctlStandIn::kUnreachable);
    const ProgramResult run = Run(systemctl, {});
    EXPECT_EQ(run.exitCode, 3) << run.output << run.errors;
    EXPECT_NE(run.errors.find("Správce služeb systemd pro uživatele není k dispozici "
                              "(systemctl --user: Failed to connect to bus: No medium found)."),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("Plán se proto nezapnul a nic se nezměnilo."), std::string::npos);
    // The fallback prints crontab lines that set the display variables in single quotes and quote
    // the program and its argument. Po–Pá 07:25 becomes "25 7 * * 1-5", and So,Ne *:30 becomes "30
    // * * * 0,6", with Sunday as 0.
    const std::string start = "DISPLAY=':97' XAUTHORITY='/tmp/hlasovnik-test-xauthority' ";
    const std::string program = "'" + (dir_ / "hlasovnik").string() + "'";
    EXPECT_NE(run.output.find("\n25 7 * * 1-5 " + start), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(program + " 'MHD'\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("30 * * * 0,6 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(program + " 'Žluťoučký kůň'\n"), std::string::npos) << run.output;
    // Only the first query is made; once it fails, nothing else is called.
    EXPECT_EQ(systemctl.Calls(), std::vector<std::string>{"--user show-environment"});
    // Neither a unit folder nor an autostart folder is created when the manager cannot be reached.
    EXPECT_FALSE(fs::exists(desktop_.path() / "config" / "systemd"));
    EXPECT_FALSE(fs::exists(desktop_.path() / "config" / "autostart"));

    // "--plan off" with a unit of the program in place: it stays, and the user learns why.
    fs::create_directories(Units());
    // The marker makes this file count as the program's, so "off" would try to remove it. With no
    // manager it has to remain unchanged.
    const std::string unit = std::string(kPlanUnitMarker) + "\n[Timer]\nOnCalendar=daily\n";
    std::ofstream(Units() / "hlasovnik-plan-1.timer") << unit;
    const ProgramResult off = Run(systemctl, {"off"});
    EXPECT_EQ(off.exitCode, 3);
    EXPECT_NE(off.errors.find("Failed to connect to bus"), std::string::npos) << off.errors;
    EXPECT_EQ(ReadBytes(Units() / "hlasovnik-plan-1.timer"), unit);
}

TEST_F(PlanCommandTest, AManagerThatRefusesIsTold) {
    Plan({"1|Po-Pá|07:25|MHD|"});
    SystemctlStandIn systemctl(SystemctlStandIn::kRefusesToEnable);
    const ProgramResult run = Run(systemctl, {});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("Plán spouštění se nepodařilo zapnout celý:\nsystemctl --user "
                              "enable --now hlasovnik-plan-1.timer: Failed to enable unit: "
                              "Access denied\n"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.output.find("zapnutý"), std::string::npos) << run.output;
}

TEST_F(PlanCommandTest, AnUnreadablePlanOrAWrongArgumentChangesNothing) {
    SystemctlStandIn systemctl(SystemctlStandIn::kAnswers);
    // "zapnout" is not an accepted argument, so the program prints usage and exits with 2.
    const ProgramResult usage = Run(systemctl, {"zapnout"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.errors.find("Použití: hlasovnik --plan"), std::string::npos) << usage.errors;

    // A FIFO in place of Plan.dat must be refused, not opened for a read that would block; the
    // run's time limit bounds the wait.
    ASSERT_EQ(::mkfifo((dir_ / "Plan.dat").c_str(), 0600), 0);
    const ProgramResult fifo = Run(systemctl, {});
    EXPECT_EQ(fifo.exitCode, 1);
    EXPECT_NE(fifo.errors.find("Plan.dat“ nelze otevřít, nebo to není obyčejný soubor"),
              std::string::npos)
        << fifo.errors;
    EXPECT_TRUE(systemctl.Calls().empty());
    EXPECT_TRUE(fs::is_fifo(dir_ / "Plan.dat"));
}

} // namespace
