// The demo's start: the time from starting `hlasovnik --demo KIND` until the kind has drawn its
// sample content (the moment the program writes the picture HLASOVNIK_SCREENSHOT names), for
// the three database kinds, whose time holds the start of the demo's MariaDB server, and for a
// web kind; and the demo's database server alone (the template copied, the server started, the
// sample databases made). Needs an X server (DISPLAY): bench/demo_startup.sh runs it under Xvfb.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/datetime.h"
#include "demo/supervisor/demo_database.h"
#include "demo/supervisor/sample_settings.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    return fs::path(tmp && *tmp ? tmp : "/tmp");
}

// Seconds to the kind's first picture; 0 when none came within a minute.
double StartOnce(const std::string& kind) {
    const fs::path picture = Scratch() / "demo_bench_first.png";
    std::error_code ec;
    fs::remove(picture, ec);
    setenv("HLASOVNIK_SCREENSHOT", picture.c_str(), 1);
    std::vector<std::string> words = {HL_PROGRAM, "--demo", kind};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto started = Clock::now();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
    double seconds = 0;
    while (Clock::now() - started < std::chrono::seconds(60)) {
        if (fs::file_size(picture, ec) > 0 && !ec) {
            seconds = std::chrono::duration<double>(Clock::now() - started).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The program ends, and its demo with it.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return seconds;
}

void BM_DemoFirstPicture(benchmark::State& state, const std::string& kind) {
    for (auto _ : state) {
        const double seconds = StartOnce(kind);
        if (seconds <= 0) {
            state.SkipWithError("no first picture");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_DemoDatabaseStart(benchmark::State& state) {
    for (auto _ : state) {
        const fs::path folder = Scratch() / "demo_bench_database";
        std::error_code ec;
        fs::remove_all(folder, ec);
        const auto started = Clock::now();
        {
            demo::DemoDatabase database;
            std::string error;
            if (!database.Start(HL_DEMO_DATABASE, folder, demo::DatabaseStartSql(Now()), error) ||
                !database.WaitUntilReady(error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        }
        fs::remove_all(folder, ec);
    }
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The database server is started by this thread, which lives on.
    benchmark::RegisterBenchmark("Demo/database_server", BM_DemoDatabaseStart)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    for (const char* kind : {"DOMUCTO", "MARELA", "TEPLOTA", "MHD"})
        benchmark::RegisterBenchmark((std::string("Demo/first_picture/") + kind).c_str(),
                                     BM_DemoFirstPicture, std::string(kind))
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
