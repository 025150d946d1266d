// Start-up to the first painted frame: the time from starting a program until the middle of its
// 400 × 400 window shows the dark colour 0x222222 on the X server, and the program's peak memory
// (maximum resident set) up to that moment. `hlasovnik HODINY` against a minimal frameless Qt
// window, alternately in the same run; the ratios are printed at the end (goal: at most 1.3 for
// both). Needs an X server (DISPLAY): bench/startup.sh runs it under Xvfb.

#include <benchmark/benchmark.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/window/x11_windows.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Totals {
    double seconds = 0;
    double peakKilobytes = 0;
    int runs = 0;
};
std::map<std::string, Totals> g_totals;

// The peak resident memory of a running process so far (VmHWM), in kB.
long PeakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// One start: seconds to the first frame and the peak resident memory in kB (0, 0 on failure).
std::pair<double, long> StartOnce(XServer& x, const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto started = Clock::now();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {0, 0};

    double seconds = 0;
    long peak = 0;
    Window window = 0;
    const auto deadline = started + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        if (!window)
            for (const XTopLevel& w : x.Windows("HLASOVNIK"))
                if (w.pid == pid && w.width == 400 && w.height == 400) window = w.id;
        if (window && x.Pixel(window, 200, 200) == 0x222222) {
            seconds = std::chrono::duration<double>(Clock::now() - started).count();
            peak = PeakKilobytes(pid);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (window) x.SendKey(window, XK_Escape);
    int status = 0;
    rusage usage{};
    for (int waited = 0; waited < 1000; ++waited) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid) return {seconds, peak};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    return {seconds, peak};
}

void BM_StartUp(benchmark::State& state, const std::string& name,
                std::vector<std::string> command) {
    XServer x;
    if (!x.Connected()) {
        state.SkipWithError("no X server (DISPLAY)");
        return;
    }
    Totals& totals = g_totals[name];
    long peak = 0;
    for (auto _ : state) {
        const auto [seconds, kilobytes] = StartOnce(x, command);
        if (seconds <= 0) {
            state.SkipWithError("no first frame");
            break;
        }
        state.SetIterationTime(seconds);
        totals.seconds += seconds;
        totals.peakKilobytes += static_cast<double>(kilobytes);
        ++totals.runs;
        peak = std::max(peak, kilobytes);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Alternate the two programs so that both meet the same machine state.
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("StartUp/minimal_window", BM_StartUp, "minimal",
                                     std::vector<std::string>{HL_MINIMAL_WINDOW})
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("StartUp/hlasovnik_HODINY", BM_StartUp, "hlasovnik",
                                     std::vector<std::string>{HL_PROGRAM, "HODINY"})
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const Totals& minimal = g_totals["minimal"];
    const Totals& program = g_totals["hlasovnik"];
    if (minimal.runs == 0 || program.runs == 0) return 1;
    const double timeRatio = (program.seconds / program.runs) / (minimal.seconds / minimal.runs);
    const double memoryRatio =
        (program.peakKilobytes / program.runs) / (minimal.peakKilobytes / minimal.runs);
    std::printf("\nfirst frame: hlasovnik %.1f ms, minimal window %.1f ms, ratio %.2f\n",
                1000 * program.seconds / program.runs, 1000 * minimal.seconds / minimal.runs,
                timeRatio);
    std::printf("peak memory: hlasovnik %.1f MB, minimal window %.1f MB, ratio %.2f\n",
                program.peakKilobytes / program.runs / 1024,
                minimal.peakKilobytes / minimal.runs / 1024, memoryRatio);
    std::printf("goal 1.3 x: time %s, memory %s\n", timeRatio <= 1.3 ? "met" : "missed",
                memoryRatio <= 1.3 ? "met" : "missed");
    return 0;
}
