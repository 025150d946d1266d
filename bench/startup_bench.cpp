// Start-up of the program against a minimal frameless Qt window, in the same run:
//  - first frame: the time from starting a program until the middle of its 400 × 400 window shows
//    the dark colour 0x222222 on the X server, and the program's peak memory (maximum resident
//    set) up to that moment; `hlasovnik HODINY` against the minimal window, alternately;
//  - first phrase: the time from starting the program until it hands its first phrase to
//    playback (the line HLASOVNIK_TRANSCRIPT writes just before), for HODINY and for MHD, whose
//    departures come from the sample resident portal on a loopback port.
// The medians over every run are printed at the end with their ratios to the minimal window
// (goal: first frame at most 1.15 ×, peak memory at most 1.10 ×). Needs an X server (DISPLAY):
// bench/startup.sh runs it under Xvfb. HL_STARTUP_PROGRAM names another build's program to
// measure in place of this one's (its folder must hold the sound sets).

#include <benchmark/benchmark.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "demo/sites/sample_sites.h"
#include "demo/supervisor/sample_settings.h"
#include "tests/support/window/x11_windows.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Every run's figures by benchmark name: seconds and kB.
std::map<std::string, std::vector<double>> g_seconds;
std::map<std::string, std::vector<double>> g_peakKilobytes;

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The peak resident memory of a running process so far (VmHWM), in kB.
long PeakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

enum class Until { FirstFrame, FirstPhrase };

struct Start {
    std::vector<std::string> command;
    Until until = Until::FirstFrame;
};

// This process's environment, with the phrases written to standard error for a phrase run.
std::vector<char*> EnvironmentFor(const Start& start) {
    static std::string transcript = "HLASOVNIK_TRANSCRIPT=1";
    std::vector<char*> variables;
    for (char** variable = environ; *variable; ++variable)
        if (std::string_view(*variable).rfind("HLASOVNIK_TRANSCRIPT=", 0) != 0)
            variables.push_back(*variable);
    if (start.until == Until::FirstPhrase) variables.push_back(transcript.data());
    variables.push_back(nullptr);
    return variables;
}

struct Result {
    double seconds = 0; // 0: the moment never came
    long peakKilobytes = 0;
};

// Whether the bytes read so far from the program's standard error hold a spoken phrase.
bool HoldsPhrase(const std::string& errors) {
    return errors.find("phrase:") != std::string::npos;
}

// Ends the started program: Esc to its window, then a kill when it has not ended in 10 s.
void End(XServer& x, pid_t pid, Window window) {
    if (!window)
        for (const XTopLevel& w : x.WindowsOf(pid)) window = w.id;
    if (window) x.SendKey(window, XK_Escape);
    int status = 0;
    for (int waited = 0; waited < 1000; ++waited) {
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

// Every start begins this long after the previous program has ended, whichever it was: a start
// right behind a program that ended at once meets a warmer machine than one behind a program
// that takes a moment to end (the clock holds its window 100 ms after handing its phrase to
// playback), which would favour the quicker program's next start.
constexpr auto kSettle = std::chrono::milliseconds(200);

Result StartOnce(XServer& x, const Start& start) {
    std::this_thread::sleep_for(kSettle);
    std::vector<char*> argv;
    for (const std::string& word : start.command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    // The phrase is looked for on the program's standard error.
    int errors[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (start.until == Until::FirstPhrase) {
        if (pipe2(errors, O_CLOEXEC) != 0) return {};
        posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    }
    std::vector<char*> environment = EnvironmentFor(start);
    pid_t pid = 0;
    const auto started = Clock::now();
    const int spawned =
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (errors[1] >= 0) close(errors[1]);
    if (spawned != 0) {
        if (errors[0] >= 0) close(errors[0]);
        return {};
    }

    Result result;
    Window window = 0;
    std::string said;
    const auto deadline = started + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        bool reached = false;
        if (start.until == Until::FirstFrame) {
            if (!window)
                for (const XTopLevel& w : x.Windows("HLASOVNIK"))
                    if (w.pid == pid && w.width == 400 && w.height == 400) window = w.id;
            reached = window && x.Pixel(window, 200, 200) == 0x222222;
        } else {
            pollfd readable{errors[0], POLLIN, 0};
            if (poll(&readable, 1, 1) > 0) {
                char buffer[4096];
                const ssize_t got = read(errors[0], buffer, sizeof buffer);
                if (got > 0) said.append(buffer, static_cast<std::size_t>(got));
                if (got == 0) break; // ended without a phrase
            }
            reached = HoldsPhrase(said);
        }
        if (reached) {
            result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
            result.peakKilobytes = PeakKilobytes(pid);
            break;
        }
        if (start.until == Until::FirstFrame)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Closed before the program ends, so that nothing it writes later can block it.
    if (errors[0] >= 0) close(errors[0]);
    End(x, pid, window);
    return result;
}

void BM_StartUp(benchmark::State& state, const std::string& name, const Start& start) {
    XServer x;
    if (!x.Connected()) {
        state.SkipWithError("no X server (DISPLAY)");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        const Result result = StartOnce(x, start);
        if (result.seconds <= 0) {
            state.SkipWithError(start.until == Until::FirstFrame ? "no first frame" : "no phrase");
            break;
        }
        state.SetIterationTime(result.seconds);
        g_seconds[name].push_back(result.seconds);
        g_peakKilobytes[name].push_back(static_cast<double>(result.peakKilobytes));
        peak = std::max(peak, result.peakKilobytes);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

void Register(const std::string& name, const Start& start, int iterations) {
    benchmark::RegisterBenchmark(name.c_str(), BM_StartUp, name, start)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
}

// A program folder of its own for the departures: the program copied in (its folder is where it
// lies), its parts linked, the sample settings (the sample stop) and Servery.ini pointing at the
// sample sites.
// The program measured: this build's, or the one HL_STARTUP_PROGRAM names.
std::string Program() {
    const char* other = std::getenv("HL_STARTUP_PROGRAM");
    return other && *other ? other : HL_PROGRAM;
}

bool MakeSampleFolder(const fs::path& folder, const std::string& webSection, std::string& error) {
    const fs::path program(Program());
    if (!demo::LinkProgramParts(program.parent_path(), folder, error) ||
        !demo::WriteSampleSettings(folder, error))
        return false;
    const int dead = demo::DeadPort();
    if (!demo::WriteServers(folder, webSection, dead, dead, error)) return false;
    // The parts link the program in as well: a copy takes the link's place.
    std::error_code ec;
    fs::remove(folder / program.filename(), ec);
    fs::copy_file(program, folder / program.filename(), ec);
    if (ec) error = ec.message();
    return !ec;
}

void PrintRow(const char* what, const std::string& name, const std::string& against, double goal) {
    const double program = Median(g_seconds[name]) * 1000;
    if (against.empty()) {
        std::printf("%-34s %9.1f ms\n", what, program);
        return;
    }
    const double minimal = Median(g_seconds[against]) * 1000;
    const double ratio = minimal > 0 ? program / minimal : 0;
    std::printf("%-34s %9.1f ms %9.1f ms   %.2f   %s (goal %.2f)\n", what, program, minimal, ratio,
                ratio <= goal ? "met" : "missed", goal);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const Start minimal{{HL_MINIMAL_WINDOW}, Until::FirstFrame};
    const Start clock{{Program(), "HODINY"}, Until::FirstFrame};
    // Alternate the two programs so that both meet the same machine state.
    for (int round = 0; round < 3; ++round) {
        Register("StartUp/minimal_window", minimal, 5);
        Register("StartUp/hlasovnik_HODINY", clock, 5);
    }

    // The phrases: the sample portal serves the departures while the benchmarks run.
    demo::SampleSites sites;
    const char* tmp = std::getenv("TMPDIR");
    const fs::path folder = fs::path(tmp && *tmp ? tmp : "/tmp") / "startup_bench_program";
    std::string error;
    if (!sites.Listening() || !MakeSampleFolder(folder, sites.ServersSection(), error)) {
        std::fprintf(stderr, "no sample program folder for the departures: %s\n", error.c_str());
        return 1;
    }
    const std::string sampleProgram = (folder / fs::path(Program()).filename()).string();
    Register("FirstPhrase/hlasovnik_HODINY", {{Program(), "HODINY"}, Until::FirstPhrase}, 5);
    Register("FirstPhrase/hlasovnik_MHD", {{sampleProgram, "MHD"}, Until::FirstPhrase}, 5);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(folder, ec);

    const std::string bare = "StartUp/minimal_window";
    const std::string program = "StartUp/hlasovnik_HODINY";
    if (g_seconds[bare].empty() || g_seconds[program].empty()) return 1;
    std::printf("\nMedians over %zu starts each:          hlasovnik   minimal window  ratio\n",
                g_seconds[program].size());
    PrintRow("first frame (HODINY)", program, bare, 1.15);
    const double peak = Median(g_peakKilobytes[program]) / 1024;
    const double barePeak = Median(g_peakKilobytes[bare]) / 1024;
    const double memoryRatio = peak / barePeak;
    std::printf("%-34s %9.1f MB %9.1f MB   %.2f   %s (goal 1.10)\n",
                "peak memory to the first frame", peak, barePeak, memoryRatio,
                memoryRatio <= 1.10 ? "met" : "missed");
    if (!g_seconds["FirstPhrase/hlasovnik_HODINY"].empty())
        PrintRow("first phrase to playback, HODINY", "FirstPhrase/hlasovnik_HODINY", "", 0);
    if (!g_seconds["FirstPhrase/hlasovnik_MHD"].empty())
        PrintRow("first phrase to playback, MHD", "FirstPhrase/hlasovnik_MHD", "", 0);
    return 0;
}
