// The plan's units and crontab lines as systemd and cron read them: the calendar lines through
// `systemd-analyze calendar`, the units through `systemd-analyze verify --user`, and the crontab
// command run by /bin/sh as cron runs it.

#include "common/cp1250.h"
#include "plan/plan_units.h"
#include "platform/process.h"
#include "tests/support/systemctl_stand_in.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_desktop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

// Kinds that rows are parsed against and start arguments built from. As the tests show, a kind
// whose last field is true (TEXT) passes only its text, not its own name, and the empty kind
// passes nothing.
const std::vector<PlanKind> kKinds = {{"", "nabídka druhů", false},
                                      {"HODINY", "HODINY", false},
                                      {"MHD", "MHD", false},
                                      {"TELEVIZE", "TELEVIZE", false},
                                      {"TEXT", "TEXT", true}};

// ParsePlanLine reads CP1250 text, so the UTF-8 line is converted first. A failed parse is
// reported with the line, and a default PlanRow is returned so the test goes on.
PlanRow Row(const char* utf8Line) {
    const auto row = ParsePlanLine(Utf8ToCp1250(utf8Line), kKinds);
    EXPECT_TRUE(row) << utf8Line;
    return row.value_or(PlanRow{});
}

// The tool counts as present when --version exits with 0 within 30 s.
bool HaveSystemdAnalyze() {
    return RunAndWait("systemd-analyze", {"--version"}, 30000).exitCode == 0;
}

TEST(PlanUnits, CalendarLinesThatSystemdAccepts) {
    const struct {
        const char* line;
        const char* calendar;
    } cases[] = {
        {"1|Po-Pá|07:25|MHD|", "Mon..Fri *-*-* 07:25:00"},
        {"1|Každý den|*:00|HODINY|", "*-*-* *:00:00"},
        {"1|Po,St,Pá|19:55|TELEVIZE|2", "Mon,Wed,Fri *-*-* 19:55:00"},
        {"1|So,Ne|*:05|HODINY|", "Sat,Sun *-*-* *:05:00"},
        {"1|Ne|00:00|TEXT|x", "Sun *-*-* 00:00:00"},
    };
    // The subcommand comes first and every calendar is appended, so one run of the tool checks all
    // the cases.
    std::vector<std::string> arguments{"calendar"};
    for (const auto& c : cases) {
        // The weekday names map to English days (Po,St,Pá → Mon,Wed,Fri) and seconds are added to
        // the time (19:55 → 19:55:00). "Každý den" gives no weekday part at all.
        EXPECT_EQ(PlanOnCalendar(Row(c.line)), c.calendar) << c.line;
        arguments.push_back(c.calendar);
    }
    // The pure string checks above run and report before this, even where the tool is missing.
    ASSERT_TRUE(HaveSystemdAnalyze()) << "systemd-analyze is missing (Debian package systemd)";
    const ProgramResult run = RunAndWait("systemd-analyze", arguments, 30000);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Each line in the normalized form systemd uses: read as written.
    for (const auto& c : cases)
        EXPECT_NE(run.output.find(std::string("Normalized form: ") + c.calendar), std::string::npos)
            << run.output;
}

TEST(PlanUnits, ExecStartWordsReachTheProgramAsTheyStand) {
    const struct {
        const char* word;
        const char* quoted;
    } cases[] = {
        {"MHD", R"("MHD")"},
        {"Dobrý den", R"("Dobrý den")"},
        {R"(a"b)", R"("a\"b")"},
        {R"(C:\cesta\)", R"("C:\\cesta\\")"},
        {"100 %", R"("100 %%")"},
        {"$HOME ${X}", R"("$$HOME $${X}")"},
        {"a\tb", R"("a\x09b")"},
        {"; & | 'x'", R"("; & | 'x'")"},
        {"", R"("")"},
    };
    // Each word is double-quoted. A quote or backslash is escaped with a backslash, % and $ are
    // doubled so unit-file specifiers and variables are not expanded, and a tab becomes \x09.
    // Shell characters stay, since no shell reads the line.
    for (const auto& c : cases) EXPECT_EQ(QuoteUnitWord(c.word), c.quoted) << c.word;

    EXPECT_EQ(PlanStartArguments(Row("1|Po-Pá|07:25|MHD|"), kKinds),
              std::vector<std::string>{"MHD"});
    // An argument after the kind follows the kind's name as its own word.
    EXPECT_EQ(PlanStartArguments(Row("1|Po-Pá|07:25|TELEVIZE|2"), kKinds),
              (std::vector<std::string>{"TELEVIZE", "2"}));
    EXPECT_EQ(PlanStartArguments(Row("1|Po-Pá|07:25|TEXT|Dobrý den"), kKinds),
              std::vector<std::string>{"Dobrý den"});
    // A row with an empty kind yields no arguments.
    EXPECT_EQ(PlanStartArguments(Row("1|Po-Pá|07:25||"), kKinds), std::vector<std::string>{});
}

TEST(PlanUnits, UnitsThatSystemdVerifies) {
    ASSERT_TRUE(HaveSystemdAnalyze()) << "systemd-analyze is missing (Debian package systemd)";
    TempDir dir;
    // The program in a folder with a blank, started with an argument full of what unit files
    // treat specially.
    const fs::path program = dir / "Můj program" / "hlasovnik";
    fs::create_directories(program.parent_path());
    // A real executable in a folder whose name has a blank, so the ExecStart path needs quoting
    // and verify finds a program there.
    fs::copy_file("/bin/true", program);
    // This layout matches XDG_CONFIG_HOME set to dir/config, where systemd looks for user units.
    const fs::path units = dir / "config" / "systemd" / "user";
    fs::create_directories(units);
    fs::create_directory(dir / "run");
    // The runtime folder is made owner-only for use as XDG_RUNTIME_DIR.
    fs::permissions(dir / "run", fs::perms::owner_all);
    const PlanRow row = Row(R"(1|Po,St,Pá|19:55|TEXT|Dobrý "den" 100% $HOME \ ;)");
    const std::string service = PlanServiceText(row, kKinds, program);
    // The program path is quoted as it stands, having only a blank. The text has its quotes and
    // backslash escaped and its % and $ doubled, and the ; is kept.
    EXPECT_NE(
        service.find("ExecStart=\"" + program.string() + R"(" "Dobrý \"den\" 100%% $$HOME \\ ;")"),
        std::string::npos)
        << service;
    EXPECT_NE(service.find("\nType=exec\n"), std::string::npos);
    const std::string timer = PlanTimerText(row, kKinds);
    for (const char* line : {"\nOnCalendar=Mon,Wed,Fri *-*-* 19:55:00\n", "\nPersistent=false\n",
                             "\nAccuracySec=1s\n", "\nWantedBy=timers.target\n"})
        EXPECT_NE(timer.find(line), std::string::npos) << line;

    // Writes both unit files, truncating so that a later call replaces the earlier text. It then
    // runs verify --user through env with the XDG folders pointing into the temporary folder,
    // allowing up to 60 s.
    const auto verify = [&](const std::string& serviceText) {
        std::ofstream(units / "hlasovnik-plan-1.service", std::ios::trunc) << serviceText;
        std::ofstream(units / "hlasovnik-plan-1.timer", std::ios::trunc) << timer;
        return RunAndWait("env",
                          {"XDG_RUNTIME_DIR=" + (dir / "run").string(),
                           "XDG_CONFIG_HOME=" + (dir / "config").string(), "systemd-analyze",
                           "verify", "--user", (units / "hlasovnik-plan-1.timer").string(),
                           (units / "hlasovnik-plan-1.service").string()},
                          60000);
    };
    const ProgramResult good = verify(service);
    EXPECT_EQ(good.exitCode, 0) << good.errors;
    // Nothing in the error output may name the units or the program, so even a warning about them
    // fails the test.
    EXPECT_EQ(good.errors.find("hlasovnik"), std::string::npos) << good.errors;
    // The check is a real one: a program that is not there fails it.
    std::string missing = service;
    // The search anchors on the program name just before the first argument, so only the
    // executable's name changes and not the folder or unit names. The 9 is the length of
    // "hlasovnik".
    missing.replace(missing.find("hlasovnik\" \"Dobr"), 9, "chybi");
    const ProgramResult bad = verify(missing);
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.errors.find("chybi"), std::string::npos) << bad.errors;
}

TEST(PlanUnits, NewUnitsPassOverFilesOfOthersNamedLikeTheirs) {
    TestDesktop desktop;
    // The systemctl object's Calls() list is read at the end to see what was asked of systemctl.
    SystemctlStandIn systemctl(SystemctlStandIn::kAnswers);
    const fs::path units = UserUnitFolder();
    // The unit folder lies inside the test desktop's config folder, so files written here cannot
    // touch the real user's units.
    ASSERT_EQ(units, desktop.path() / "config" / "systemd" / "user");
    fs::create_directories(units);
    // Files of these names the program did not write: a timer alone, a service alone.
    const std::string foreign = "[Unit]\nDescription=cizí\n";
    // Number 1 has only a timer and number 2 only a service, yet each number counts as taken.
    for (const char* name : {"hlasovnik-plan-1.timer", "hlasovnik-plan-2.service"})
        std::ofstream(units / name) << foreign;

    const std::vector<PlanRow> rows = {Row("1|Po-Pá|07:25|MHD|"), Row("1|Ne|08:00|HODINY|")};
    // The two rows get numbers 3 and 4, passing over the foreign 1 and 2.
    const PlanOutcome outcome = ApplyPlan(rows, kKinds, "/p/hlasovnik");
    EXPECT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(outcome.timers, 2);
    // Only units this program wrote are listed, so the foreign files are not counted as its own.
    EXPECT_EQ(OwnPlanUnits(),
              (std::vector<std::string>{"hlasovnik-plan-3.service", "hlasovnik-plan-3.timer",
                                        "hlasovnik-plan-4.service", "hlasovnik-plan-4.timer"}));
    EXPECT_EQ(ReadBytes(units / "hlasovnik-plan-1.timer"), foreign);
    EXPECT_EQ(ReadBytes(units / "hlasovnik-plan-2.service"), foreign);
    // The missing halves of the foreign pairs are not created.
    EXPECT_FALSE(fs::exists(units / "hlasovnik-plan-1.service"));
    EXPECT_FALSE(fs::exists(units / "hlasovnik-plan-2.timer"));
    // Both new timers are enabled and started in a single call.
    EXPECT_EQ(systemctl.Calls().back(),
              "--user enable --now hlasovnik-plan-3.timer hlasovnik-plan-4.timer");
}

TEST(PlanUnits, CrontabLinesRunTheProgramWithTheDisplay) {
    TempDir dir;
    // The program: a script in a folder with a blank and a quote, writing what reaches it.
    const fs::path program = dir / "Hlas o'vnik" / "hlasovnik";
    fs::create_directories(program.parent_path());
    const fs::path out = dir / "out";
    // The script prints the three variables and then each argument, one per line, into the out
    // file.
    dir.write("Hlas o'vnik/hlasovnik", "#!/bin/sh\nprintf '%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" "
                                       "\"$XDG_RUNTIME_DIR\" \"$@\" > '" +
                                           out.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);

    const std::map<std::string, std::string> display = {{"DISPLAY", ":0"},
                                                        {"XAUTHORITY", "/home/u/.Xauthority"},
                                                        {"XDG_RUNTIME_DIR", "/run/user/1000"}};
    // Returns the value from the map, or an empty string for a name it does not hold.
    const auto environment = [&](const char* name) {
        const auto found = display.find(name);
        return found == display.end() ? std::string() : found->second;
    };
    // The second row starts with 0 and yields no crontab line, so four rows give three lines.
    const std::vector<PlanRow> rows = {Row("1|Po-Pá|07:25|MHD|"), Row("0|Po-Pá|08:00|HODINY|"),
                                       Row("1|Každý den|*:05|HODINY|"),
                                       Row("1|So,Ne|09:00|TEXT|Je 100% 'Dobrý' $den")};
    const std::vector<std::string> lines = PlanCrontabLines(rows, kKinds, program, environment);
    // Every value is put in single quotes. The quote in the folder name becomes '\'' (close the
    // quote, escaped quote, reopen).
    const std::string start = "DISPLAY=':0' XAUTHORITY='/home/u/.Xauthority' "
                              "XDG_RUNTIME_DIR='/run/user/1000' '" +
                              (dir / "Hlas o'\\''vnik" / "hlasovnik").string() + "'";
    // Fields are minute, hour, day, month and weekday. Po-Pá → 1-5, So,Ne → 0,6 with Sunday as 0,
    // and *:05 → "5 * * * *". % is written \%, since cron turns a bare % into a line break.
    ASSERT_EQ(lines, (std::vector<std::string>{
                         "25 7 * * 1-5 " + start + " 'MHD'",
                         "5 * * * * " + start + " 'HODINY'",
                         "0 9 * * 0,6 " + start + " 'Je 100\\% '\\''Dobrý'\\'' $den'",
                     }));

    // The command as cron runs it: "\%" becomes "%", then /bin/sh.
    std::string command = lines[2];
    // Drops the five time fields by erasing through each next space, leaving the command.
    for (int field = 0; field < 5; ++field) command.erase(0, command.find(' ') + 1);
    // Removes the backslash before each %, as cron does before passing the command on.
    for (std::size_t at; (at = command.find("\\%")) != std::string::npos;) command.erase(at, 1);
    ASSERT_EQ(RunAndWait("sh", {"-c", command}, 30000).exitCode, 0);
    // The text reaches the program as a single argument with its %, quotes and $ unchanged.
    EXPECT_EQ(ReadBytes(out), ":0\n/home/u/.Xauthority\n/run/user/1000\nJe 100% 'Dobrý' $den\n");

    // Without a display of the session: said in a comment, :0 in its place.
    const std::vector<std::string> guessed =
        PlanCrontabLines(rows, kKinds, "/p/hlasovnik", [](const char*) { return std::string(); });
    ASSERT_EQ(guessed.size(), 4u);
    EXPECT_TRUE(guessed[0].starts_with("# ")) << guessed[0];
    // Only DISPLAY=':0' is set. The empty XAUTHORITY and XDG_RUNTIME_DIR are left out rather than
    // set empty.
    EXPECT_EQ(guessed[1], "25 7 * * 1-5 DISPLAY=':0' '/p/hlasovnik' 'MHD'");
}

} // namespace
