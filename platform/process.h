#pragma once
// Starting other programs. A program starts from an argument vector, never through a shell:
// either detached (it outlives us and never lingers as a zombie), or waited for with its output
// collected in memory.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

// Starts `program` with `arguments`, each handed to the new process as it stands: command-line
// bytes in the native encoding (UTF-8), so program text goes through Cp1250ToUtf8 first and a
// path is passed as path.native():
//   RunProgram(ProgramFolder() / "update.dat", {self.native(), Cp1250ToUtf8(words)}, false, &pid);
// `visible` false runs it quietly: its standard input, output and error go to /dev/null (a
// graphical program shows its windows either way). A program name without a "/" is searched in
// PATH. Returns whether the process started; `pid` (when given) receives the new process's
// identifier, 0 when it did not start.
bool RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                bool visible, std::int64_t* pid = nullptr);

// What a program run to its end gave back.
struct ProgramResult {
    bool started = false;  // false: it could not be started (missing, not executable)
    int exitCode = -1;     // its exit status; -1 when a signal or the time limit ended it
    bool timedOut = false; // it was still running at the time limit and was killed
    std::string output;    // its standard output (at most the first MiB)
    std::string errors;    // its standard error (at most the first MiB)
};

// Runs `program` with `arguments` (from an argument vector, a name without "/" searched in
// PATH), its standard input on /dev/null, and waits at most `timeoutMs` for it to end; a program
// still running then is killed. Output that the program's own children keep writing after it
// ended is not waited for.
ProgramResult RunAndWait(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments, int timeoutMs);

// What a program wrote on its standard output while it ran to its end.
struct ProgramOutput {
    // 0 it ended with status 0; 1 it could not be started; 2 it ran out of time and was
    // killed; 3 it ended with another status or by a signal; 4 it wrote more than the limit and
    // was killed; 5 the caller stopped it
    int code = 1;
    std::string output; // empty unless the code is 0
};

// Runs `program` with `arguments` (as RunProgram does, never through a shell), hands it `input`
// on its standard input and collects its standard output in memory; its standard error goes to
// /dev/null. The program and anything it started are killed once `timeout` has passed, when
// the output grows beyond `maxOutput` bytes or when `stop` is requested. Blocks the calling
// thread until the program has ended and been collected: run it where waiting does no harm.
ProgramOutput RunForOutput(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments, std::string_view input,
                           std::chrono::milliseconds timeout, std::size_t maxOutput,
                           std::stop_token stop = {});
