/*
 * Waits for the program to end, puts its staged files in place and starts it again.
 * ParseUpdaterCommand builds the UpdaterCommand. RunUpdater first checks that the program file
 * exists. It then chooses a process to watch: the --pid process, or the parent when its /proc exe
 * is the program. It polls that process's /proc stat through WatchProcess and WaitForEnd. Next it
 * runs CheckStagedFiles on the StagedFiles list and deletes every staged file when any refusal
 * comes back. ApplyStagedFiles then maps each remaining staged name with StagedTarget and copies
 * it over its target with PutInPlace. Finally the program is restarted and the exit code is
 * chosen.
 */
#include "tools/update/updater.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "common/cp1250.h"
#include "platform/process.h"
#include "tools/update/staged_check.h"

namespace fs = std::filesystem;

namespace {

// A file descriptor closed when it goes.
class UniqueFd {
public:
    // Takes ownership of `fd`; a negative value means nothing is held.
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Close(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; false when closing reported an error (a late write failure).
    bool Close() {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

// state is the one-letter field 3 of /proc/PID/stat and startTime is field 22; both stay 0 until
// read.
struct ProcessStat {
    char state = 0;
    std::uint64_t startTime = 0;
};

// State and start time from /proc/PID/stat; std::nullopt when the process does not exist.
std::optional<ProcessStat> ReadProcessStat(std::int64_t pid) {
    // Non-positive numbers are refused before /proc is touched, so 0 or -1 always read as "no such
    // process".
    if (pid <= 0) return std::nullopt;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    // The name in parentheses may hold anything, so the fields start after the last ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    ProcessStat stat;
    // The first token after the last ')' is field 3, the state letter such as 'R', 'S' or 'Z'.
    fields >> stat.state;
    // Fields 4 to 21, then the start time (field 22).
    std::string skip;
    // Skips exactly 18 tokens (fields 4 to 21) and stops early once the stream fails.
    for (int i = 4; i <= 21 && fields; ++i) fields >> skip;
    fields >> stat.startTime;
    // A truncated line leaves the stream failed, and the process then counts as gone, exactly like
    // a missing one.
    if (!fields) return std::nullopt;
    return stat;
}

// Any error, such as an unreadable /proc/PID/exe link, makes the two paths count as different.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

// ASCII letters only; bytes from 128 up stay unchanged, so ".EX_" and ".Dl_" both match.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return s;
}

// Reads errno, so it has to be called straight after the failing system call.
std::string SystemError(const char* what, const fs::path& file) {
    return std::string(what) + " " + file.string() + ": " + std::strerror(errno);
}

// Writes the staged content beside the target and renames it over the target.
bool PutInPlace(const fs::path& staged, const fs::path& target, std::string& error) {
    struct stat st {};
    mode_t mode = 0;
    // Mode bits 07777 are taken from an existing target, so an update keeps its permissions,
    // including set-id bits.
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else if (::stat(staged.c_str(), &st) == 0) {
        // A new file: executable for whoever may read it.
        mode = (st.st_mode & 0777) | ((st.st_mode & 0444) >> 2);
    } else {
        error = SystemError("nelze číst", staged);
        return false;
    }

    // The temporary file sits in the target's folder, so the rename stays within one file system.
    fs::path temp = target;
    temp += ".update-new";
    ::unlink(temp.c_str()); // a leftover of an interrupted run
    bool ok = false;
    {
        UniqueFd in(::open(staged.c_str(), O_RDONLY | O_CLOEXEC));
        if (!in.valid()) {
            error = SystemError("nelze otevřít", staged);
            return false;
        }
        // O_EXCL together with the unlink above means the file is created fresh; it stays 0600
        // until fchmod gives it the final mode.
        UniqueFd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!out.valid()) {
            error = SystemError("nelze vytvořit", temp);
            return false;
        }
        // Copies in 64 KiB blocks; an interrupted read (EINTR) is retried.
        char buffer[65536];
        ok = true;
        for (;;) {
            const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                error = SystemError("chyba čtení", staged);
                ok = false;
                break;
            }
            // Loops over short writes; a write of 0 bytes is treated as an error so the loop
            // cannot spin forever.
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(out.get(), buffer + done, static_cast<size_t>(n - done));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    error = SystemError("chyba zápisu", temp);
                    ok = false;
                    break;
                }
                done += w;
            }
            if (!ok) break;
        }
        // Mode, flush and close happen in this order, and only then the rename. The close result
        // is checked because a write error can surface only at close.
        if (ok && (::fchmod(out.get(), mode) != 0 || ::fsync(out.get()) != 0 || !out.Close())) {
            error = SystemError("chyba zápisu", temp);
            ok = false;
        }
    }
    // rename replaces the target in one step, so readers see either the old or the new content.
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        error = SystemError("nelze přejmenovat na", target);
        ok = false;
    }
    // On any failure only the temporary file is removed; the staged file and the target stay as
    // they were.
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    UniqueFd folder(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Failing to open the folder is ignored; the replacement has already happened.
    if (folder.valid()) ::fsync(folder.get());
    if (::unlink(staged.c_str()) != 0) {
        // The new version is in place; a staged copy left behind would only be put in place again.
        error = SystemError("nelze smazat", staged);
        return false;
    }
    return true;
}

} // namespace

// Example: {"--pid=42", "--", "/opt/p", "-x"} gives pid 42, program /opt/p and parameters {"-x"}.
// "--pid=", "--pid=4x" and "--pid=0" all give std::nullopt.
std::optional<UpdaterCommand> ParseUpdaterCommand(const std::vector<std::string>& arguments) {
    UpdaterCommand command;
    std::size_t i = 0;
    constexpr std::string_view kPid = "--pid=";
    if (i < arguments.size() && arguments[i].starts_with(kPid)) {
        const std::string_view digits = std::string_view(arguments[i]).substr(kPid.size());
        std::int64_t pid = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || pid <= 0)
            return std::nullopt;
        command.pid = pid;
        ++i;
    }
    // Only one "--" is skipped, so a program path that itself begins with "--" can still be named.
    if (i < arguments.size() && arguments[i] == "--") ++i;
    if (i >= arguments.size() || arguments[i].empty()) return std::nullopt;
    std::error_code ec;
    // A relative path is resolved against the current folder; its parent is then where staged
    // files are looked for.
    command.program = fs::absolute(arguments[i], ec);
    if (ec) return std::nullopt;
    command.parameters.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                              arguments.end());
    return command;
}

// A process that is missing, a zombie ('Z') or dead ('X') keeps startTime 0, so IsRunning reports
// it as ended at once.
WatchedProcess WatchProcess(std::int64_t pid) {
    WatchedProcess process{pid, 0};
    if (const auto stat = ReadProcessStat(pid); stat && stat->state != 'Z' && stat->state != 'X')
        process.startTime = stat->startTime;
    return process;
}

bool IsRunning(const WatchedProcess& process) {
    if (process.startTime == 0) return false;
    const auto stat = ReadProcessStat(process.pid);
    // A matching start time tells the watched process apart from a later one that reuses the same
    // number.
    return stat && stat->state != 'Z' && stat->state != 'X' && stat->startTime == process.startTime;
}

// Polls every 20 ms. With a limit of 0, a running process makes this return false after a single
// check.
bool WaitForEnd(const WatchedProcess& process, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (IsRunning(process)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Example: "/p/prog.EX_" gives "/p/prog.exe" when that file exists, and "/p/prog" otherwise; an
// error while testing counts as not existing.
fs::path StagedTarget(const fs::path& staged) {
    const std::string extension = Lower(staged.extension().string());
    std::string replaced;
    if (extension == ".ex_")
        replaced = ".exe";
    else if (extension == ".dl_")
        replaced = ".dll";
    else
        return {};
    // stem drops only the last extension, so "lib.so.1.dl_" maps to "lib.so.1".
    fs::path bare = staged.parent_path() / staged.stem();
    fs::path windowsName = bare;
    windowsName += replaced;
    std::error_code ec;
    return fs::exists(windowsName, ec) ? windowsName : bare;
}

std::vector<fs::path> StagedFiles(const fs::path& folder, std::string* error) {
    std::vector<fs::path> staged;
    std::error_code ec;
    // Only the folder itself is read, without subfolders. A read error stops the loop and keeps
    // the entries found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // symlink_status does not follow links, so links and entries whose type cannot be read are
        // never staged.
        if (it->symlink_status(typeError).type() == fs::file_type::regular &&
            !StagedTarget(it->path()).empty())
            staged.push_back(it->path());
    }
    if (ec && error) *error = "nelze číst složku " + folder.string() + ": " + ec.message();
    // Sorting makes the order of replacement the same on every run.
    std::sort(staged.begin(), staged.end());
    return staged;
}

ReplaceResult ApplyStagedFiles(const fs::path& folder) {
    ReplaceResult result;
    std::string error;
    const std::vector<fs::path> staged = StagedFiles(folder, &error);
    if (!error.empty()) result.errors.push_back(error);
    // A failure on one file does not stop the others; each error line names the staged file and
    // its target.
    for (const fs::path& file : staged) {
        const fs::path target = StagedTarget(file);
        std::string error;
        if (PutInPlace(file, target, error))
            result.replaced.push_back(target);
        else
            result.errors.push_back(file.filename().string() + " -> " + target.filename().string() +
                                    ": " + error);
    }
    return result;
}

int RunUpdater(const UpdaterCommand& command, std::chrono::milliseconds waitLimit) {
    std::error_code ec;
    // A missing program stops the run before any waiting or file changes.
    if (!fs::is_regular_file(command.program, ec)) {
        std::fprintf(stderr, "update.dat: program %s neexistuje, nic se nemění\n",
                     command.program.c_str());
        return kUpdaterNoProgram;
    }
    std::optional<WatchedProcess> program;
    if (command.pid) {
        program = WatchProcess(*command.pid);
    } else {
        // Without --pid, the parent is watched only when its executable is the same file as
        // PROGRAM; otherwise there is no wait at all.
        const pid_t parent = ::getppid();
        if (SameFile("/proc/" + std::to_string(parent) + "/exe", command.program))
            program = WatchProcess(parent);
    }
    if (program && !WaitForEnd(*program, waitLimit)) {
        std::fprintf(stderr, "update.dat: program %s stále běží, nic se nemění\n",
                     command.program.c_str());
        return kUpdaterStillRunning;
    }

    // With the key update.pub, staged files that do not verify are removed unused: the program
    // starts as it is.
    const fs::path folder = command.program.parent_path();
    // A folder read error is not reported here; the check gets whatever list could be read.
    const StagedCheck check =
        CheckStagedFiles(folder, command.program.filename().native(), StagedFiles(folder, nullptr));
    // Refusals arrive in Windows-1250 and are converted to UTF-8 for standard error. All staged
    // files are then unlinked, and the results of those unlinks are not checked.
    if (!check.refusals.empty()) {
        for (const std::string& refusal : check.refusals)
            std::fprintf(stderr, "update.dat: %s\n", Cp1250ToUtf8(refusal).c_str());
        std::fprintf(stderr, "update.dat: připravené soubory nebyly ověřeny, nic se nenahrazuje\n");
        LogStagedRefusals(folder, check);
        for (const fs::path& file : StagedFiles(folder, nullptr)) ::unlink(file.c_str());
    }

    // Runs after the check in every case; replacement errors are printed but do not prevent the
    // restart.
    const ReplaceResult replaced = ApplyStagedFiles(folder);
    for (const std::string& error : replaced.errors)
        std::fprintf(stderr, "update.dat: %s\n", error.c_str());

    // The program is started even after refusals or failed replacements; only a failed start
    // returns early.
    if (!RunProgram(command.program, command.parameters, true)) {
        std::fprintf(stderr, "update.dat: program %s nelze spustit\n", command.program.c_str());
        return kUpdaterStartFailed;
    }
    // Precedence of exit codes: a failed start, then refused files, then failed replacements, then
    // success.
    if (!check.refusals.empty()) return kUpdaterNotVerified;
    return replaced.errors.empty() ? kUpdaterOk : kUpdaterReplaceFailed;
}
