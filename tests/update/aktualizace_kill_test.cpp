// The apply killed at random moments: whatever moment it dies at, every file of the program folder
// is its old or its new version, never a piece of one, and a later apply succeeds.

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "update_site.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

struct Version {
    std::string name, before, after;
};

// Sizes large enough that a download or copy takes a while, each version told apart.
std::vector<Version> Versions() {
    return {
        {"hlasovnik", std::string(400'000, 'p'), std::string(300'000, 'P')},
        {"libhl.so.1", std::string(200'000, 'l'), std::string(250'000, 'L')},
        {"Slova.txt", std::string(300'000, 's'), std::string(350'000, 'S')},
        {"update.dat", "#!/bin/sh\nexit 0\n", "#!/bin/sh\n# new\nexit 0\n"},
    };
}

// Where each new version ends up after an apply (the program and its library wait for
// update.dat under their stand-by names).
std::string Placed(const std::string& name) {
    if (name == "hlasovnik") return "hlasovnik.ex_";
    if (name == "libhl.so.1") return "libhl.so.1.dl_";
    return name;
}

void ResetProgramFolder(const UpdateSite& site) {
    for (const auto& entry : fs::directory_iterator(site.program.path())) fs::remove_all(entry);
    for (const Version& v : Versions()) {
        const fs::path file = site.local(v.name, v.before);
        fs::permissions(file, fs::perms::owner_all);
    }
}

// Runs the helper; kills it after `killAfter` when given. Returns the wait status.
int RunApply(const UpdateSite& site, std::optional<std::chrono::microseconds> killAfter) {
    const std::string folder = site.program.path().string();
    const std::string port = std::to_string(site.server.port());
    char* argv[] = {const_cast<char*>(HL_APPLY_HELPER_PATH), const_cast<char*>(folder.c_str()),
                    const_cast<char*>(port.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, HL_APPLY_HELPER_PATH, nullptr, nullptr, argv, environ) != 0) return -1;
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Every file is its old or its new version; a stand-by file is absent or new.
void ExpectOldOrNew(const fs::path& folder, const std::string& manifest, int iteration) {
    for (const Version& v : Versions()) {
        const std::string now = ReadBytes(folder / v.name);
        EXPECT_TRUE(now == v.before || now == v.after)
            << "iteration " << iteration << ": " << v.name << " holds " << now.size() << " bytes";
        if (Placed(v.name) != v.name && fs::exists(folder / Placed(v.name))) {
            EXPECT_EQ(ReadBytes(folder / Placed(v.name)), v.after)
                << "iteration " << iteration << ": " << Placed(v.name);
        }
    }
    if (fs::exists(folder / "update.ini")) {
        EXPECT_EQ(ReadBytes(folder / "update.ini"), manifest) << "iteration " << iteration;
    }
}

void ExpectAllNew(const fs::path& folder, int iteration) {
    for (const Version& v : Versions())
        EXPECT_EQ(ReadBytes(folder / Placed(v.name)), v.after)
            << "iteration " << iteration << ": " << Placed(v.name);
}

} // namespace

TEST(AktualizacePrerusena, AKilledApplyLeavesOldOrNewFilesAndALaterApplySucceeds) {
    UpdateSite site;
    std::string manifest;
    for (const Version& v : Versions()) {
        site.onServer(v.name, v.after);
        manifest += v.name + "=2016-05-02\r\n";
    }
    site.onServer("update.ini", manifest);
    const fs::path folder = site.program.path();

    // One whole run first: how long an apply takes here, and that it succeeds at all.
    ResetProgramFolder(site);
    const auto start = Clock::now();
    const int status = RunApply(site, std::nullopt);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ExpectAllNew(folder, 0);
    RecordProperty("whole_apply_us", std::to_string(whole.count()));

    std::mt19937 random(20161205);
    std::uniform_int_distribution<long> moment(0, whole.count());
    int killed = 0;
    for (int i = 1; i <= 50; ++i) {
        ResetProgramFolder(site);
        const int s = RunApply(site, std::chrono::microseconds(moment(random)));
        killed += WIFSIGNALED(s) ? 1 : 0;
        ExpectOldOrNew(folder, manifest, i);
        if (i % 10 == 0) {
            const int later = RunApply(site, std::nullopt);
            EXPECT_TRUE(WIFEXITED(later) && WEXITSTATUS(later) == 0) << "iteration " << i;
            ExpectAllNew(folder, i);
        }
    }
    // Nearly every run dies before its end.
    EXPECT_GE(killed, 40);
}
