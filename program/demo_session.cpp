/*
 * Starts the demo supervisor as a child process with two pipes on its descriptors 3 and 4, then
 * reads one tab-separated answer line that either names the demo's folders or carries an error.
 * The write end of the lifeline pipe stays open in the DemoSession until the destructor closes it,
 * and the supervisor takes that close, or this process ending, as the signal to clean up. TMPDIR
 * is remembered in its own variable before the demo replaces it, so a program restarted inside the
 * demo hands the supervisor the user's temporary folder and not the old demo's.
 */
#include "program/demo_session.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "common/paths.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The user's own TMPDIR while the demo runs (empty when there was none).
constexpr const char* kSavedTempVariable = "HLASOVNIK_DEMO_TMPDIR";
// The answer of a busy machine's supervisor, MariaDB's start included.
constexpr int kAnswerLimitMs = 90000;
// How long the program waits at its end for the supervisor to clear up.
constexpr auto kEndLimit = std::chrono::seconds(15);

// A descriptor moved above the ones the supervisor gets (3 and 4), closed on exec.
int Above(int fd) {
    // F_DUPFD_CLOEXEC from 10 puts every pipe end at 10 or above, so the dup2 calls onto 3 and 4
    // in the child cannot close one end before it is copied, and the parent's copies are not
    // inherited.
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return moved;
}

// The supervisor's one line, or empty when it ended or did not answer in time.
std::string ReadAnswer(int fd) {
    std::string line;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerLimitMs);
    // Reads until a newline arrives; the 90 000 ms limit covers all reads together, not each one.
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return {};
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        // A poll timeout or an error other than EINTR gives an empty answer.
        if (n <= 0) return {};
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // End of file means the supervisor closed its end or exited without a full line.
        if (got <= 0) return {};
        line.append(buffer, static_cast<std::size_t>(got));
    }
    // Text after the first newline is dropped.
    return line.substr(0, line.find('\n'));
}

// Splits on tabs, keeping empty fields: "ok\t/a\t/b" gives three fields, an empty line gives one
// empty field, and a trailing tab gives an empty last field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        fields.push_back(
            line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) return fields;
        from = tab + 1;
    }
}

// Back to the user's own temporary folder (a restart inside the demo inherits the old demo's),
// remembered for the next restart.
void UseUsersTempFolder() {
    // The saved variable exists only inside a demo; an empty value there means the user had no
    // TMPDIR, so it is unset rather than set to empty.
    if (const char* saved = std::getenv(kSavedTempVariable)) {
        if (*saved)
            ::setenv("TMPDIR", saved, 1);
        else
            ::unsetenv("TMPDIR");
        return;
    }
    // First demo start: the user's TMPDIR is remembered, with an empty string standing for none,
    // so that a later restart can tell the two cases apart.
    const char* own = std::getenv("TMPDIR");
    ::setenv(kSavedTempVariable, own ? own : "", 1);
}

} // namespace

bool DemoSession::Start(const fs::path& realProgramFolder, const std::string& instanceSocket,
                        std::string& error) {
    const fs::path supervisor = realProgramFolder / "demo" / "hlasovnik_demo";
    if (::access(supervisor.c_str(), X_OK) != 0) {
        error = "Ukázka není sestavena (chybí " + supervisor.string() +
                "). Spusťte ./run.sh --demo, který doinstaluje, co ukázka potřebuje.";
        return false;
    }
    UseUsersTempFolder();

    int lifeline[2], answer[2];
    if (::pipe(lifeline) != 0) {
        error = "Ukázku nelze spustit (roura).";
        return false;
    }
    if (::pipe(answer) != 0) {
        ::close(lifeline[0]);
        ::close(lifeline[1]);
        error = "Ukázku nelze spustit (roura).";
        return false;
    }
    for (int* fd : {&lifeline[0], &lifeline[1], &answer[0], &answer[1]}) *fd = Above(*fd);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The supervisor reads nothing from this program's standard input; standard output and error
    // are inherited.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // dup2 clears close-on-exec on the copy, so the child keeps the lifeline's read end on 3 and
    // the answer's write end on 4.
    posix_spawn_file_actions_adddup2(&actions, lifeline[0], 3);
    posix_spawn_file_actions_adddup2(&actions, answer[1], 4);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // An empty mask and default handling for all signals keep the supervisor from inheriting
    // signals this process blocks or ignores.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> arguments = {supervisor.string(),
                                          "--program=" + realProgramFolder.string()};
    if (!instanceSocket.empty()) arguments.push_back("--socket=" + instanceSocket);
    std::vector<char*> argv;
    // argv points into `arguments`, which must outlive the posix_spawn call.
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, supervisor.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(lifeline[0]);
    ::close(answer[1]);
    // The child's ends were closed just above in both cases, so if the supervisor dies ReadAnswer
    // sees end of file at once instead of waiting out the limit.
    if (spawned != 0) {
        ::close(lifeline[1]);
        ::close(answer[0]);
        error = "Ukázku nelze spustit (" + supervisor.string() + ").";
        return false;
    }
    // Stored before the answer is read, so that on a failed answer the destructor still closes the
    // lifeline and waits for the child.
    pid_ = pid;
    lifeline_ = lifeline[1];

    const std::string line = ReadAnswer(answer[0]);
    ::close(answer[0]);
    const std::vector<std::string> fields = Fields(line);
    // Success is exactly three fields: "ok", the demo's program folder and its temporary folder.
    if (fields.size() == 3 && fields[0] == "ok") {
        programFolder_ = fields[1];
        ::setenv(kDemoFolderVariable, fields[1].c_str(), 1);
        ::setenv("TMPDIR", fields[2].c_str(), 1);
        return true;
    }
    // "chyba" followed by a message passes that message on; anything else, the empty line of a
    // timeout included, gets the general message.
    error = fields.size() >= 2 && fields[0] == "chyba"
                ? fields[1]
                : std::string("Ukázka se nespustila: její servery neodpověděly.");
    return false;
}

DemoSession::~DemoSession() {
    // Closing the lifeline first is what tells the supervisor to stop its servers before the wait
    // below.
    if (lifeline_ >= 0) ::close(lifeline_);
    if (pid_ <= 0) return;
    // The supervisor stops its servers and clears its folder as soon as the lifeline closes.
    const auto deadline = std::chrono::steady_clock::now() + kEndLimit;
    // Checks every 10 ms for up to 15 s; past the limit the destructor returns without reaping and
    // the supervisor goes on alone.
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = ::waitpid(pid_, nullptr, WNOHANG);
        // An error other than EINTR, such as the child already reaped, ends the wait.
        if (done == pid_ || (done < 0 && errno != EINTR)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool TakeDemoSwitch(std::vector<std::string>& parameters) {
    // Only a leading "--demo" counts; one further back stays among the parameters.
    if (!parameters.empty() && parameters.front() == "--demo") {
        parameters.erase(parameters.begin());
        return true;
    }
    const char* inherited = std::getenv(kDemoFolderVariable);
    // A variable that is set but empty does not mark a demo.
    return inherited && *inherited;
}

std::string DemoInstanceParameter(const std::vector<std::string>& parameters) {
    // Only the first parameter takes part: {} gives "--demo", {"mhd", "x"} gives "--demo mhd".
    return parameters.empty() ? std::string("--demo") : "--demo " + parameters.front();
}
