#pragma once
// The demo: "hlasovnik --demo [KEYWORD …]" shows the kinds with sample content. The supervisor
// demo/hlasovnik_demo beside the program starts sample web sites and a MariaDB server with
// sample databases on this computer and makes a program folder of the demo's own (sample
// settings, list files and Servery.ini, the program's parts linked in), which the program then
// uses in place of its own: the user's settings, lists and Servery.ini are never read or written.
//
// The program holds the supervisor's lifeline: however the program ends (closed, Ctrl+C, killed,
// crashed), the supervisor stops every server and removes everything the demo made. A program
// started from inside the demo (the restart through the updater after the kind menu, a viewer)
// inherits the environment that names the demo, and stays in it.

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

class DemoSession {
public:
    DemoSession() = default;
    // Ends the demo: lets go of the lifeline and waits a while for the supervisor to finish.
    ~DemoSession();
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    // Starts the supervisor of `realProgramFolder` and waits until the demo's servers answer.
    // Then the environment is the demo's: HLASOVNIK_DEMO names the demo's program folder and
    // TMPDIR its temporary folder, so that what the program and the programs it starts leave
    // there goes with the demo. `instanceSocket` is this program's single-instance socket,
    // which the supervisor removes should the program be killed. False with a Czech `error`
    // (UTF-8) when the demo cannot be started.
    bool Start(const std::filesystem::path& realProgramFolder, const std::string& instanceSocket,
               std::string& error);
    // The demo's program folder.
    const std::filesystem::path& ProgramFolder() const { return programFolder_; }

private:
    pid_t pid_ = -1;
    int lifeline_ = -1;
    std::filesystem::path programFolder_;
};

// Takes the switch "--demo" from the front of the launch parameters. True when it was there, and
// also when the program was started from inside a demo (the environment names one).
bool TakeDemoSwitch(std::vector<std::string>& parameters);

// The single-instance key of a demo start: a demo never answers for the user's own instance.
std::string DemoInstanceParameter(const std::vector<std::string>& parameters);
