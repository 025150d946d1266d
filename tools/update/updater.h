#pragma once
// The updater "update.dat": after the program has ended it puts the staged new versions of its
// files in place and starts the program again.
//
// Command line:  update.dat [--pid=PID] PROGRAM [PARAMETER …]
//   PROGRAM    the program's full path; its folder is where the staged files are.
//   PARAMETER  the program's launch parameters, handed on unchanged.
//   --pid=PID  the process to wait for (the program that started the updater). Without it the
//              updater waits for its parent process when that runs PROGRAM, and otherwise does
//              not wait.
//
// A staged file "NAME.ex_" or "NAME.dl_" replaces "NAME.exe" or "NAME.dll" when that exists, and
// otherwise "NAME" (the Linux form: the program "hlasovnik" is staged as "hlasovnik.ex_").
// Each replacement is atomic: the new content is written beside the target, flushed, given the
// target's permissions (a new file is made executable), and renamed over it; the staged file is
// removed afterwards. A replacement that fails leaves both files as they were.
//
// With the key update.pub in the folder the staged files are first checked against the signed
// list the apply left there (tools/update/staged_check.h); when any does not verify, none is put
// in place: they are removed, the reasons go to standard error and the transfer log, and the
// program starts unchanged.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct UpdaterCommand {
    std::optional<std::int64_t> pid;
    std::filesystem::path program;
    std::vector<std::string> parameters;
};

// Exit codes of update.dat.
enum UpdaterExit : int {
    kUpdaterOk = 0,
    kUpdaterUsage = 1,        // no program named, or a malformed --pid
    kUpdaterStillRunning = 2, // the program did not end in time: nothing was touched
    kUpdaterReplaceFailed =
        3,                   // some staged file could not be put in place (the program was started)
    kUpdaterStartFailed = 4, // the program could not be started again
    kUpdaterNoProgram = 5,   // PROGRAM is not an existing file: nothing was touched
    kUpdaterNotVerified = 6, // with update.pub: the staged files did not verify against the
                             // signed list and were removed unused (the program was started)
};

// Reads the command line (arguments after the updater's own name); std::nullopt when unusable.
std::optional<UpdaterCommand> ParseUpdaterCommand(const std::vector<std::string>& arguments);

// A process to wait for, remembered with its start time so that a reused process number does not
// count as the same process.
struct WatchedProcess {
    std::int64_t pid = 0;
    std::uint64_t startTime = 0; // clock ticks since boot; 0 when the process was already gone
};
WatchedProcess WatchProcess(std::int64_t pid);
// True while the process runs (a process that has ended but is not yet collected counts as ended).
bool IsRunning(const WatchedProcess& process);
// Waits until the process has ended; false when it still runs after `limit`.
bool WaitForEnd(const WatchedProcess& process, std::chrono::milliseconds limit);

// The file a staged file replaces, or an empty path when `staged` is not a staged name.
std::filesystem::path StagedTarget(const std::filesystem::path& staged);

struct ReplaceResult {
    std::vector<std::filesystem::path> replaced; // targets put in place
    std::vector<std::string> errors;             // one line for each staged file left staged
};
// The staged files of `folder`, sorted; a folder that cannot be read is told in `error`.
std::vector<std::filesystem::path> StagedFiles(const std::filesystem::path& folder,
                                               std::string* error);
// Puts every staged file of `folder` in place.
ReplaceResult ApplyStagedFiles(const std::filesystem::path& folder);

// The whole run of update.dat; returns its exit code. A PROGRAM that is not an existing file is
// refused before anything is waited for or touched: its folder may be any folder. `waitLimit`
// bounds the wait for the program.
int RunUpdater(const UpdaterCommand& command, std::chrono::milliseconds waitLimit);
