#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

extern char** environ;

namespace {

// posix_spawn attributes and file actions, released on every path.
struct SpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    bool attrReady = false, actionsReady = false;

    SpawnSetup() {
        attrReady = posix_spawnattr_init(&attr) == 0;
        actionsReady = posix_spawn_file_actions_init(&actions) == 0;
    }
    ~SpawnSetup() {
        if (attrReady) posix_spawnattr_destroy(&attr);
        if (actionsReady) posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The child leaves our session (it outlives us and our terminal), with default signal handling
// and no blocked signals.
bool Prepare(SpawnSetup& setup, bool visible) {
    if (!setup.attrReady || !setup.actionsReady) return false;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID;
    if (posix_spawnattr_setflags(&setup.attr, flags) != 0 ||
        posix_spawnattr_setsigmask(&setup.attr, &none) != 0 ||
        posix_spawnattr_setsigdefault(&setup.attr, &all) != 0)
        return false;
    if (!visible) {
        if (posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0) != 0 ||
            posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0) != 0 ||
            posix_spawn_file_actions_adddup2(&setup.actions, 1, 2) != 0)
            return false;
    }
    return true;
}

} // namespace

bool RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                bool visible, std::int64_t* pid) {
    if (pid) *pid = 0;
    if (program.empty()) return false;

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    SpawnSetup setup;
    if (!Prepare(setup, visible)) return false;

    pid_t child = 0;
    // posix_spawnp searches PATH only for a name without "/", as a shell would.
    const int rc =
        posix_spawnp(&child, program.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
    if (rc != 0) return false;

    // The child runs on by itself; a waiting thread collects its exit status so that it never
    // remains as a zombie while we run.
    try {
        std::thread([child] {
            while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the child is collected by init once we end.
    }
    if (pid) *pid = child;
    return true;
}
