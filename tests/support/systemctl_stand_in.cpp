/*
 * Writes a shell script named systemctl into a temporary folder's bin and puts that folder first
 * on PATH for the object's life. Each call appends its arguments to a calls file that Calls reads
 * back line by line; the destructor puts PATH back as it was.
 */
#include "tests/support/systemctl_stand_in.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

SystemctlStandIn::SystemctlStandIn(Manager manager, const std::string& environment) {
    fs::create_directory(dir_ / "bin");
    dir_.write("environment", environment);
    const std::string log = (dir_ / "calls").string();
    // The arguments are logged before any answer, so a call that fails is recorded too.
    std::string script = "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log + "'\n";
    if (manager == kUnreachable) {
        script += std::string("echo '") + kNoUserManagerMessage + "' >&2\nexit 1\n";
    } else {
        if (manager == kRefusesToEnable)
            script += std::string("[ \"$2\" = enable ] && { echo '") + kEnableRefusedMessage +
                      "' >&2; exit 1; }\n";
        // The command is taken from the second argument, as in "--user show-environment". That
        // command prints the environment file written above; any other command exits 0.
        script += "[ \"$2\" = show-environment ] && cat '" + (dir_ / "environment").string() +
                  "'\nexit 0\n";
    }
    const fs::path program = dir_.write("bin/systemctl", script);
    // owner_all makes the script executable, so a search along PATH can run it.
    fs::permissions(program, fs::perms::owner_all);

    // Whether PATH existed is kept, so the destructor can restore it or unset it. An empty PATH
    // becomes just the bin folder, with no trailing colon.
    const char* path = std::getenv("PATH");
    hadPath_ = path != nullptr;
    saved_ = path ? path : "";
    path_ = (dir_ / "bin").string() + (saved_.empty() ? "" : ":" + saved_);
    setenv("PATH", path_.c_str(), 1);
}

SystemctlStandIn::~SystemctlStandIn() {
    if (hadPath_)
        setenv("PATH", saved_.c_str(), 1);
    else
        unsetenv("PATH");
}

std::vector<std::string> SystemctlStandIn::Calls() const {
    std::vector<std::string> calls;
    std::istringstream lines(ReadBytes(dir_ / "calls"));
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    return calls;
}
