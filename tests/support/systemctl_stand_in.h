#pragma once
// A stand-in for systemctl, first on PATH while the object lives (the test machines have no
// systemd user manager, and a test must never reach the one of the person running it). Each call
// is recorded as one line of its arguments. It answers as a user manager does ("show-environment"
// prints the manager's environment, every other command succeeds), or as one that refuses to
// enable units, or fails as systemctl does where no user manager can be reached.

#include "tests/support/temp_dir.h"

#include <filesystem>
#include <string>
#include <vector>

class SystemctlStandIn {
public:
    enum Manager { kAnswers, kRefusesToEnable, kUnreachable };
    // `environment`: what "show-environment" prints, "NAME=value" lines.
    explicit SystemctlStandIn(Manager manager,
                              const std::string& environment = "HOME=/home/uzivatel\n"
                                                               "XDG_RUNTIME_DIR=/run/user/1000\n");
    ~SystemctlStandIn();
    SystemctlStandIn(const SystemctlStandIn&) = delete;
    SystemctlStandIn& operator=(const SystemctlStandIn&) = delete;

    // The calls so far, one line of arguments each ("--user daemon-reload").
    std::vector<std::string> Calls() const;
    // PATH with the stand-in's folder first, for a program started with an environment of its own.
    const std::string& Path() const { return path_; }

private:
    TempDir dir_;
    std::string path_;
    std::string saved_;
    bool hadPath_ = false;
};

// The message of the real systemctl where no user manager answers (in a container).
inline constexpr const char* kNoUserManagerMessage = "Failed to connect to bus: No medium found";
// The message of the stand-in that refuses to enable units.
inline constexpr const char* kEnableRefusedMessage = "Failed to enable unit: Access denied";
