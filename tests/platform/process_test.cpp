#include "platform/process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Waits up to five seconds for `done`.
template <class Done> bool WaitFor(Done done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// The state letter of a process ('Z' for a zombie); 0 when it is gone.
char ProcessState(std::int64_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return 0;
    const auto paren = stat.rfind(')');
    return paren == std::string::npos || paren + 2 >= stat.size() ? 0 : stat[paren + 2];
}

TEST(Process, ArgumentsReachTheProgramAsTheyStand) {
    TempDir dir;
    // Words a shell would expand, split or run: they must arrive as one file name.
    const fs::path target = dir / "a b;$(touch x)*'\"";
    std::int64_t pid = 0;
    ASSERT_TRUE(RunProgram("touch", {target.native()}, false, &pid)); // found in PATH
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(WaitFor([&] { return fs::exists(target); }));
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST(Process, FinishedChildDoesNotStayAZombie) {
    std::int64_t pid = 0;
    ASSERT_TRUE(RunProgram("/bin/true", {}, true, &pid));
    EXPECT_TRUE(WaitFor([&] { return ProcessState(pid) == 0; })) << ProcessState(pid);
}

TEST(Process, QuietChildHasItsStandardStreamsOnDevNull) {
    TempDir dir;
    const fs::path out = dir / "streams";
    const std::string script =
        "a=$(readlink /proc/$$/fd/0) b=$(readlink /proc/$$/fd/1) "
        "c=$(readlink /proc/$$/fd/2); "
        "printf '%s\\n' \"$a\" \"$b\" \"$c\" > \"$0.part\"; mv \"$0.part\" \"$0\"";
    ASSERT_TRUE(RunProgram("/bin/sh", {"-c", script, out.native()}, false));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(out); }));
    EXPECT_EQ(ReadBytes(out), "/dev/null\n/dev/null\n/dev/null\n");
}

TEST(Process, MissingProgramDoesNotStart) {
    std::int64_t pid = 7;
    EXPECT_FALSE(RunProgram("/nonexistent/program", {"x"}, true, &pid));
    EXPECT_EQ(pid, 0);
    EXPECT_FALSE(RunProgram("no-such-program-hlasovnik", {}, true, &pid));
    EXPECT_FALSE(RunProgram("", {}, true, &pid));
}

TEST(Process, RunAndWaitGivesTheExitCodeAndBothStreams) {
    // Arguments as they stand, the two streams apart, standard input empty.
    const ProgramResult run = RunAndWait(
        "sh", {"-c", "printf '%s|' \"$@\"; echo chyba >&2; cat; exit 3", "sh", "a b", "$x;'"},
        10000);
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.output, "a b|$x;'|");
    EXPECT_EQ(run.errors, "chyba\n");

    const ProgramResult missing = RunAndWait("no-such-program-hlasovnik", {}, 10000);
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.exitCode, -1);
}

TEST(Process, RunAndWaitKillsAProgramPastItsTimeAndLeavesNoChildBehind) {
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult run = RunAndWait("sh", {"-c", "echo $$; exec sleep 30"}, 300);
    EXPECT_TRUE(run.timedOut);
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    const std::int64_t pid = std::stoll(run.output);
    EXPECT_EQ(ProcessState(pid), 0); // killed and collected, no zombie

    // A child that outlives the program with the streams open does not hold the caller.
    const auto again = std::chrono::steady_clock::now();
    const ProgramResult quick = RunAndWait("sh", {"-c", "sleep 5 & echo hotovo"}, 20000);
    EXPECT_EQ(quick.exitCode, 0);
    EXPECT_EQ(quick.output, "hotovo\n");
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::seconds(15));
}

// A program waited for: what it writes comes back in memory, whatever it is and however it
// ends; input larger than a pipe holds goes in while its output comes out.
TEST(Process, RunForOutputCollectsTheOutput) {
    using namespace std::chrono_literals;
    const std::string big(1 << 20, 'x');
    const struct {
        const char* what;
        std::filesystem::path program;
        std::vector<std::string> arguments;
        std::string input;
        std::size_t limit;
        int code;
        std::string output;
    } cases[] = {
        {"echoes its input", "cat", {}, "Dobrý den\n", 1000, 0, "Dobrý den\n"},
        {"a megabyte through", "cat", {}, big, 2u << 20, 0, big},
        {"no reader for the input", "/bin/true", {}, big, 1000, 0, ""},
        {"arguments as they stand", "printf", {"%s|", "a b", "$(x)"}, "", 1000, 0, "a b|$(x)|"},
        {"status not 0", "/bin/false", {}, "", 1000, 3, ""},
        {"killed by a signal", "/bin/sh", {"-c", "kill -9 $$"}, "", 1000, 3, ""},
        {"over the limit", "head", {"-c", "100000", "/dev/zero"}, "", 1000, 4, ""},
        {"missing program", "no-such-program-hlasovnik", {}, "", 1000, 1, ""},
    };
    for (const auto& c : cases) {
        const ProgramOutput out = RunForOutput(c.program, c.arguments, c.input, 20s, c.limit);
        EXPECT_EQ(out.code, c.code) << c.what;
        EXPECT_TRUE(out.output == c.output) << c.what << ": " << out.output.size() << " bytes";
    }
}

// A program that does not end in time, or that the caller gives up on, is killed with whatever
// it started, and the call returns soon after.
TEST(Process, RunForOutputEndsAProgramThatTakesTooLong) {
    using namespace std::chrono_literals;
    TempDir dir;
    const fs::path pidFile = dir / "pid";
    // The shell ends at once, but the sleep it leaves behind holds the output open.
    const std::string script = "sleep 60 & echo $! > \"$0\"; exit 0";
    auto started = std::chrono::steady_clock::now();
    ProgramOutput out = RunForOutput("/bin/sh", {"-c", script, pidFile.native()}, "", 300ms, 100);
    EXPECT_EQ(out.code, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    const std::int64_t sleeper = std::stoll(ReadBytes(pidFile));
    // Killed: gone, or a zombie until whoever adopted it collects it.
    EXPECT_TRUE(WaitFor([&] {
        const char state = ProcessState(sleeper);
        return state == 0 || state == 'Z';
    })) << "the sleep runs on";

    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(200ms);
        stop.request_stop();
    });
    started = std::chrono::steady_clock::now();
    out = RunForOutput("sleep", {"60"}, "", 60s, 100, stop.get_token());
    stopper.join();
    EXPECT_EQ(out.code, 5);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

} // namespace
