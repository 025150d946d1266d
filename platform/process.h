#pragma once
// Starting other programs. A program starts from an argument vector, never through a shell, and
// runs detached: it outlives us and never lingers as a zombie.

#include <cstdint>
#include <filesystem>
#include <string>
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
