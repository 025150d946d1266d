/*
 * Starts programs with posix_spawnp from an argument vector of the program path followed by
 * `arguments`, inheriting this process's environment, with every signal reset to its default
 * action and none blocked in the child. RunProgram detaches the child in a new session and reaps
 * it on a thread; RunAndWait polls pipes on its standard output and error until it ends or the
 * deadline passes; RunForOutput feeds standard input and reads standard output through
 * non-blocking pipes, mapping each way of ending to a result code. SpawnSetup, Pipe and Fd release
 * what they own on every return path.
 */
#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// posix_spawn attributes and file actions, released on every path.
struct SpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    // Each flag records a successful init, so the destructor destroys only what was initialised.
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
    // POSIX_SPAWN_SETSID makes the child a session leader; the default-action set is full so a
    // signal ignored here is not ignored in the child.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID;
    if (posix_spawnattr_setflags(&setup.attr, flags) != 0 ||
        posix_spawnattr_setsigmask(&setup.attr, &none) != 0 ||
        posix_spawnattr_setsigdefault(&setup.attr, &all) != 0)
        return false;
    if (!visible) {
        // Fd 1 is opened before being duplicated onto 2, so both output and error reach /dev/null.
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
    // Zeroed first so that every failing return reports 0.
    if (pid) *pid = 0;
    if (program.empty()) return false;

    // The pointers borrow the strings of `program` and `arguments`, which live for the whole call;
    // the last element is the null terminator execve requires.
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
    // A non-zero rc is an error number; no child exists then.
    if (rc != 0) return false;

    // The child runs on by itself; a waiting thread collects its exit status so that it never
    // remains as a zombie while we run.
    try {
        // `child` is captured by value; the status is discarded, only reaping matters.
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

namespace {

// The limit applies to each stream separately.
constexpr std::size_t kMaxCapturedBytes = 1024 * 1024;

// A pipe's two ends, closed on every path.
struct Pipe {
    int fd[2] = {-1, -1};
    bool Open() { return pipe2(fd, O_CLOEXEC) == 0; }
    void Close(int end) {
        if (fd[end] >= 0) close(fd[end]);
        fd[end] = -1;
    }
    ~Pipe() {
        Close(0);
        Close(1);
    }
};

// Reads what is there from `fd` into `into` (up to the limit, the rest read and dropped); false at
// the end of the stream.
bool Drain(int fd, std::string& into) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    // Once the limit is reached room is 0: bytes are still read so the child never blocks on a
    // full pipe, but dropped. With 1048000 bytes held and 4096 read, only 576 are kept.
    const std::size_t room = kMaxCapturedBytes - std::min(into.size(), kMaxCapturedBytes);
    into.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    return true;
}

} // namespace

ProgramResult RunAndWait(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments, int timeoutMs) {
    ProgramResult result;
    if (program.empty()) return result;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    Pipe out, err;
    SpawnSetup setup;
    if (!out.Open() || !err.Open() || !setup.attrReady || !setup.actionsReady) return result;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // No new session or group here: a kill at the deadline reaches only the child itself.
    if (posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) !=
            0 ||
        posix_spawnattr_setsigmask(&setup.attr, &none) != 0 ||
        posix_spawnattr_setsigdefault(&setup.attr, &all) != 0 ||
        posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0) != 0 ||
        posix_spawn_file_actions_adddup2(&setup.actions, out.fd[1], 1) != 0 ||
        posix_spawn_file_actions_adddup2(&setup.actions, err.fd[1], 2) != 0)
        return result;
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), &setup.actions, &setup.attr, argv.data(), environ) !=
        0)
        return result;
    result.started = true;
    // Without closing our copies of the write ends the read ends would never see end of file.
    out.Close(1);
    err.Close(1);

    // A timeout of 0 or below sets a deadline already passed, so a child still running at the
    // first check is killed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool outOpen = true, errOpen = true, ended = false;
    int status = 0;
    while (true) {
        if (!ended) {
            const pid_t done = waitpid(child, &status, WNOHANG);
            ended = done == child || (done < 0 && errno != EINTR);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            if (ended) break; // its children still write: what came so far is its output
            // Killed, then waited for so it leaves no zombie; exitCode stays -1.
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            result.timedOut = true;
            return result;
        }
        // With both streams closed there is nothing to poll, so it sleeps 5 ms between checks for
        // the end.
        if (!outOpen && !errOpen) {
            if (ended) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // A negative descriptor makes poll ignore that entry.
        pollfd fds[2] = {{outOpen ? out.fd[0] : -1, POLLIN, 0},
                         {errOpen ? err.fd[0] : -1, POLLIN, 0}};
        // After the program ended only what its streams already hold is read.
        const int wait = ended ? 0 : 20;
        const int ready = poll(fds, 2, wait);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) {
            if (ended) break;
            continue;
        }
        // Hang-up and error are read too, so Drain sees end of file and marks the stream closed.
        if (outOpen && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            outOpen = Drain(out.fd[0], result.output);
        if (errOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            errOpen = Drain(err.fd[0], result.errors);
    }
    // A child ended by a signal keeps exitCode -1.
    if (ended && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

namespace {

// A file descriptor, closed on every path.
class Fd {
public:
    Fd() = default;
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }
    // Any descriptor held before is closed first.
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Both ends of a pipe, closed on exec (the child gets only the copies it is handed).
bool MakePipe(Fd& read, Fd& write) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read.Reset(fds[0]);
    write.Reset(fds[1]);
    return true;
}

// SIGPIPE blocked in this thread while it writes to a program that may already have ended; a
// SIGPIPE raised meanwhile is taken away before the old mask returns.
class NoSigpipe {
public:
    // A SIGPIPE already pending before the block is remembered, so the destructor does not consume
    // it.
    NoSigpipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
        // Only this thread's mask changes; the previous mask is kept in old_.
        blocked_ = pthread_sigmask(SIG_BLOCK, &pipe_, &old_) == 0;
    }
    ~NoSigpipe() {
        if (!blocked_) return;
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        if (!pendingBefore_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec none{0, 0};
            // A zero timeout takes one pending SIGPIPE without waiting for one.
            while (sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    NoSigpipe(const NoSigpipe&) = delete;
    NoSigpipe& operator=(const NoSigpipe&) = delete;

private:
    sigset_t pipe_, old_;
    bool blocked_ = false, pendingBefore_ = false;
};

// Non-blocking ends let write return a partial count or EAGAIN and read return EAGAIN instead of
// stalling the loop.
void SetNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Waits for the child's end; its status, or -1.
int Collect(pid_t child, bool block) {
    int status = 0;
    for (;;) {
        const pid_t got = ::waitpid(child, &status, block ? 0 : WNOHANG);
        if (got == child) return status;
        // Without blocking, 0 means the child still runs; EINTR retries, any other error gives -1.
        if (got == 0) return -1;
        if (errno != EINTR) return -1;
    }
}

} // namespace

ProgramOutput RunForOutput(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments, std::string_view input,
                           std::chrono::milliseconds timeout, std::size_t maxOutput,
                           std::stop_token stop) {
    ProgramOutput result;
    if (program.empty()) return result;
    Fd inRead, inWrite, outRead, outWrite;
    if (!MakePipe(inRead, inWrite) || !MakePipe(outRead, outWrite)) return result;

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    SpawnSetup setup;
    if (!setup.attrReady || !setup.actionsReady) return result;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // A process group of its own, so that a timeout ends whatever the program started too.
    const short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP;
    if (posix_spawnattr_setflags(&setup.attr, flags) != 0 ||
        posix_spawnattr_setsigmask(&setup.attr, &none) != 0 ||
        posix_spawnattr_setsigdefault(&setup.attr, &all) != 0 ||
        posix_spawnattr_setpgroup(&setup.attr, 0) != 0 ||
        posix_spawn_file_actions_adddup2(&setup.actions, inRead.get(), 0) != 0 ||
        posix_spawn_file_actions_adddup2(&setup.actions, outWrite.get(), 1) != 0 ||
        posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0) != 0)
        return result;

    // Active from before the spawn until return, so writes to a child that has closed its input
    // fail with EPIPE instead of ending this process.
    NoSigpipe quiet;
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), &setup.actions, &setup.attr, argv.data(), environ) !=
        0)
        return result;
    // Closing our copies of the child's ends lets outRead see end of file when the child closes
    // its output.
    inRead.Close();
    outWrite.Close();
    SetNonBlocking(inWrite.get());
    SetNonBlocking(outRead.get());

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t written = 0;
    // Empty input closes standard input at once, so the child reads end of file immediately.
    if (input.empty()) inWrite.Close();
    std::string output;
    int code = 0; // 0 while it runs as it should
    int status = -1;
    char buffer[65536];
    while (code == 0) {
        // The stop request and the deadline are checked once per pass; a pass lasts at most about
        // 50 ms.
        if (stop.stop_requested()) {
            code = 5;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The remaining time is truncated to milliseconds, so 0.9 ms left already counts as out of
        // time.
        if (left.count() <= 0) {
            code = 2;
            break;
        }
        // A running status from Collect gives -1, so the loop retries every 10 ms until the
        // deadline or stop.
        if (!outRead.open()) {
            // The output is complete; the program may still be finishing.
            status = Collect(child, false);
            if (status >= 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        pollfd fds[2] = {{outRead.get(), POLLIN, 0}, {inWrite.get(), POLLOUT, 0}};
        // With standard input closed only the first entry is polled and fds[1] is ignored.
        const nfds_t count = inWrite.open() ? 2 : 1;
        const int wait = static_cast<int>(std::min<long long>(left.count(), 50));
        const int ready = ::poll(fds, count, wait);
        if (ready < 0 && errno != EINTR) {
            code = 3;
            break;
        }
        if (ready <= 0) continue;
        if (count == 2 && fds[1].revents) {
            const ssize_t n =
                ::write(inWrite.get(), input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            // A program that stops reading gets no more; it still answers with what it has.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
                inWrite.Close();
        }
        if (fds[0].revents) {
            const ssize_t n = ::read(outRead.get(), buffer, sizeof buffer);
            if (n > 0) {
                // The check comes before appending: with a limit of 100, 90 bytes held and 20
                // read, 110 exceeds it and gives code 4; exactly 100 is allowed.
                if (output.size() + static_cast<std::size_t>(n) > maxOutput) {
                    code = 4;
                    break;
                }
                output.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                outRead.Close();
                inWrite.Close();
            }
        }
    }
    // kill(-child) reaches the child's process group, kill(child) the child itself; the blocking
    // Collect then reaps it.
    if (code != 0) {
        ::kill(-child, SIGKILL);
        ::kill(child, SIGKILL);
        Collect(child, true);
        result.code = code;
        return result;
    }
    // The loop ends with code 0 only after Collect returned a real status, so `status` is valid
    // here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.code = 3;
        return result;
    }
    result.code = 0;
    result.output = std::move(output);
    return result;
}
