#pragma once
// The demo's MariaDB server: a copy of the template data folder made at build time, started on a
// free loopback port with a start-up file that makes the sample databases for today, and killed
// with its data when the object goes. The server dies with this process too (it is told so at
// its start), so that not even a killed demo leaves it running.

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace demo {

class DemoDatabase {
public:
    DemoDatabase() = default;
    ~DemoDatabase();
    DemoDatabase(const DemoDatabase&) = delete;
    DemoDatabase& operator=(const DemoDatabase&) = delete;

    // Copies `templateFolder` into `folder`/data and starts the server there with `startSql`
    // as its start-up file. False with a Czech `error` when it cannot be started. Called from
    // the thread that lives as long as the server should: the server dies with it.
    bool Start(const std::filesystem::path& templateFolder, const std::filesystem::path& folder,
               const std::string& startSql, std::string& error);
    // Waits until the server answers, with the databases made (starting it again on another
    // port when its port was taken meanwhile). False with a Czech `error` otherwise.
    bool WaitUntilReady(std::string& error);
    int Port() const { return port_; }
    // Kills the server (its data goes with the folder).
    void Stop();
    // Whether the server still runs.
    bool Running();

private:
    bool Launch(std::string& error);
    enum class Ready { Yes, PortTaken, Failed };
    Ready Wait(std::string& error);

    std::filesystem::path folder_, server_, socket_, socketFolder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// The server executable of this computer; empty when MariaDB is not installed.
std::filesystem::path MariadbServer();

} // namespace demo
