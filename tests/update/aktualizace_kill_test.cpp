// The apply killed at random moments: whatever moment it dies at, every file of the program folder
// is its old or its new version, never a piece of one, and a later apply succeeds.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/update/update_site.h"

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
        {"hlasovnik", std::string(1'000'000, 'p'), std::string(800'000, 'P')},
        {"libhl.so.1", std::string(300'000, 'l'), std::string(400'000, 'L')},
        {"Slova.txt", std::string(1'000'000, 's'), std::string(1'200'000, 'S')},
        {"update.dat", "#!/bin/sh\nexit 0\n", "#!/bin/sh\n# new\nexit 0\n"},
    };
}

// The file's bytes in one read (a megabyte byte by byte is slow under the sanitizers).
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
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

// What a file looks like from outside: absent, or its inode, size and modification time.
struct Look {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const Look& o) const {
        return exists == o.exists && inode == o.inode && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

Look LookAt(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return {true, st.st_ino, st.st_size, st.st_mtim};
}

// When to kill the apply: after a time, or the moment a file starts to change.
struct KillAt {
    std::optional<std::chrono::microseconds> after;
    std::optional<fs::path> firstChangeOf;
};

// Runs the helper (to its end without a kill moment). Returns the wait status.
int RunApply(const UpdateSite& site, const KillAt& kill = {}) {
    const std::string folder = site.program.path().string();
    const std::string port = std::to_string(site.server.port());
    char* argv[] = {const_cast<char*>(HL_APPLY_HELPER_PATH), const_cast<char*>(folder.c_str()),
                    const_cast<char*>(port.c_str()), nullptr};
    const Look before = kill.firstChangeOf ? LookAt(*kill.firstChangeOf) : Look{};
    pid_t pid = 0;
    if (posix_spawn(&pid, HL_APPLY_HELPER_PATH, nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (kill.after) {
        std::this_thread::sleep_for(*kill.after);
        ::kill(pid, SIGKILL);
    } else if (kill.firstChangeOf) {
        const auto deadline = Clock::now() + 20s;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (!(LookAt(*kill.firstChangeOf) == before) || Clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                break;
            }
            std::this_thread::sleep_for(20us);
        }
    }
    if (::waitpid(pid, &status, 0) < 0 && errno != ECHILD) return -1;
    return status;
}

// Every file is its old or its new version; a stand-by file is absent or new.
void ExpectOldOrNew(const fs::path& folder, const std::string& manifest, int iteration) {
    for (const Version& v : Versions()) {
        const std::string now = Contents(folder / v.name);
        EXPECT_TRUE(now == v.before || now == v.after)
            << "iteration " << iteration << ": " << v.name << " holds " << now.size() << " bytes";
        if (Placed(v.name) != v.name && fs::exists(folder / Placed(v.name))) {
            EXPECT_TRUE(Contents(folder / Placed(v.name)) == v.after)
                << "iteration " << iteration << ": " << Placed(v.name) << " holds "
                << fs::file_size(folder / Placed(v.name)) << " bytes";
        }
    }
    if (fs::exists(folder / "update.ini")) {
        EXPECT_TRUE(Contents(folder / "update.ini") == manifest) << "iteration " << iteration;
    }
}

void ExpectAllNew(const fs::path& folder, int iteration) {
    for (const Version& v : Versions())
        EXPECT_TRUE(Contents(folder / Placed(v.name)) == v.after)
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
    const int status = RunApply(site);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ExpectAllNew(folder, 0);
    RecordProperty("whole_apply_us", std::to_string(whole.count()));

    std::mt19937 random(20161205);
    // Two of three moments fall anywhere in a run; every third is the instant one of the files
    // in the program folder starts to change, when a file written in place would be cut short.
    std::uniform_int_distribution<long> anywhere(0, whole.count());
    const std::vector<std::string> watched = {"Slova.txt", "hlasovnik.ex_", "update.dat",
                                              "libhl.so.1.dl_", "update.ini"};
    const auto moment = [&](int i) {
        if (i % 3 == 0) return KillAt{std::nullopt, folder / watched[(i / 3) % watched.size()]};
        return KillAt{std::chrono::microseconds(anywhere(random)), std::nullopt};
    };
    int killed = 0;
    for (int i = 1; i <= 50; ++i) {
        ResetProgramFolder(site);
        const int s = RunApply(site, moment(i));
        killed += WIFSIGNALED(s) ? 1 : 0;
        ExpectOldOrNew(folder, manifest, i);
        if (i % 25 == 0) {
            const int later = RunApply(site);
            EXPECT_TRUE(WIFEXITED(later) && WEXITSTATUS(later) == 0) << "iteration " << i;
            ExpectAllNew(folder, i);
        }
    }
    // Nearly every run dies before its end.
    EXPECT_GE(killed, 40);
}
