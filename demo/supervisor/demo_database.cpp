/*
 * Runs a private MariaDB server for the demo. Start copies the template data, writes the start-up
 * SQL, picks a socket path short enough for a Unix address and calls Launch, which forks and execs
 * the server on a newly chosen loopback port. WaitUntilReady repeats Wait, which polls the socket
 * for the greeting and the child for an early exit, and relaunches when the log shows the port was
 * taken. pid_ is shared by Launch, Wait, Running and Stop; each sets it to -1 once the child is
 * reaped, so no later call kills or waits on a reaped pid.
 */
#include "demo/supervisor/demo_database.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace demo {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(60);

// A port nobody listens on now (the kernel's choice of a free one).
int FreePort() {
    // Binding to port 0 makes the kernel pick a free loopback port. The socket is closed before
    // the server binds, so another process may take the port in between, which Wait reports as
    // PortTaken. Any failure gives 0.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The server's greeting arrives once it accepts connections, which it does only after its
// start-up file has run.
bool Greets(const fs::path& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket.string();
    // sun_path must also hold the terminating zero, which the zeroed address already supplies, so
    // a path that fills it cannot be used.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool greeted = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        pollfd p{fd, POLLIN, 0};
        char byte = 0;
        // Waits at most 500 ms for a first byte. An accepted but silent connection counts as not
        // ready, and Wait simply asks again.
        greeted = ::poll(&p, 1, 500) == 1 && ::recv(fd, &byte, 1, 0) == 1;
    }
    ::close(fd);
    return greeted;
}

// The lines of the server's log that report a failed statement of the start-up file or a
// failed start.
std::string Errors(const fs::path& log) {
    // A missing or unreadable log reads as empty and so reports no errors.
    std::istringstream lines(ReadFile(log));
    std::string line, errors;
    while (std::getline(lines, line))
        if (line.starts_with("ERROR") || line.find("[ERROR]") != std::string::npos)
            errors += line + "\n";
    return errors;
}

std::string UserName() {
    const passwd* entry = ::getpwuid(::geteuid());
    // Falls back to "root" when the effective user has no passwd entry.
    return entry && entry->pw_name ? entry->pw_name : "root";
}

} // namespace

fs::path MariadbServer() {
    // The first executable candidate in this order wins.
    for (const char* candidate : {"/usr/sbin/mariadbd", "/usr/sbin/mysqld",
                                  "/usr/local/sbin/mariadbd", "/usr/bin/mariadbd"})
        if (::access(candidate, X_OK) == 0) return candidate;
    return {};
}

DemoDatabase::~DemoDatabase() {
    Stop();
}

bool DemoDatabase::Start(const fs::path& templateFolder, const fs::path& folder,
                         const std::string& startSql, std::string& error) {
    folder_ = folder;
    server_ = MariadbServer();
    if (server_.empty()) {
        error = "Server MariaDB není nainstalován (balík mariadb-server-core).";
        return false;
    }
    std::error_code ec;
    // The template counts as prepared only when it has the server's mysql system folder.
    if (!fs::is_directory(templateFolder / "mysql", ec)) {
        error = "Chybí připravená data serveru MariaDB (" + templateFolder.string() +
                "): sestavte program znovu příkazem ./run.sh --demo.";
        return false;
    }
    fs::create_directories(folder, ec);
    fs::copy(templateFolder, folder / "data", fs::copy_options::recursive, ec);
    if (ec) {
        error = "Data serveru MariaDB nešla zkopírovat: " + ec.message();
        return false;
    }
    std::ofstream(folder / "init.sql", std::ios::binary) << startSql;

    // A Unix socket's path has room for about 100 bytes.
    socket_ = folder / "mysqld.sock";
    // 100 leaves a margin under the size of sun_path. The fallback folder made in /tmp is removed
    // again by Stop.
    if (socket_.string().size() > 100) {
        char name[] = "/tmp/hlasovnik_demo_XXXXXX";
        if (!::mkdtemp(name)) {
            error = "Nelze vytvořit složku pro soket serveru MariaDB.";
            return false;
        }
        socketFolder_ = name;
        socket_ = socketFolder_ / "mysqld.sock";
    }
    return Launch(error);
}

bool DemoDatabase::WaitUntilReady(std::string& error) {
    // Another program may take the free port first: a few tries.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const Ready ready = Wait(error);
        if (ready != Ready::PortTaken) return ready == Ready::Yes;
        if (!Launch(error)) return false;
    }
    return false;
}

bool DemoDatabase::Launch(std::string& error) {
    // Each launch takes a fresh port and deletes the old log, so Wait reads only this run's
    // messages.
    port_ = FreePort();
    const fs::path log = folder_ / "mariadbd.err";
    std::error_code ec;
    fs::remove(log, ec);
    std::vector<std::string> arguments = {
        server_.string(),
        "--no-defaults",
        "--datadir=" + (folder_ / "data").string(),
        "--socket=" + socket_.string(),
        "--port=" + std::to_string(port_),
        "--bind-address=127.0.0.1",
        "--pid-file=" + (folder_ / "mariadbd.pid").string(),
        "--log-error=" + log.string(),
        "--tmpdir=" + folder_.string(),
        "--init-file=" + (folder_ / "init.sql").string(),
        "--user=" + UserName(),
        "--skip-name-resolve",
        "--skip-log-bin",
        "--performance-schema=OFF",
        "--innodb-buffer-pool-size=8M",
        "--innodb-log-file-size=8M",
        "--innodb-flush-log-at-trx-commit=0",
        "--innodb-use-native-aio=0",
        "--max-connections=40",
        "--character-set-server=utf8mb4",
        "--collation-server=utf8mb4_general_ci",
    };
    // argv points into the strings of `arguments`, which stay alive until execv because both live
    // in this frame.
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        error = "Server MariaDB nelze spustit: " + std::string(std::strerror(errno));
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls here. The server dies with the demo, even a killed one,
        // and stays out of the terminal's reach (Ctrl+C is the demo's to handle), with the
        // signals as a program starts with them.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would ever come, so the
        // child gives up instead.
        if (::getppid() != parent) ::_exit(127);
        ::setsid();
        // Ignored signals and the blocked mask survive exec. The supervisor ignores SIGINT, SIGHUP
        // and SIGPIPE and blocks SIGTERM, so both are reset here.
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        for (const int signal : {SIGINT, SIGHUP, SIGTERM, SIGPIPE})
            ::sigaction(signal, &standard, nullptr);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // The server's own messages go to the --log-error file, not to these descriptors.
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    pid_ = child;
    return true;
}

DemoDatabase::Ready DemoDatabase::Wait(std::string& error) {
    const fs::path log = folder_ / "mariadbd.err";
    // Each call of Wait has its own 60 s limit, so a relaunch starts a new deadline.
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Failed statements of the init file are logged while the server still starts. A greeting
        // alone does not prove the databases were made, so the log is checked too.
        if (Greets(socket_)) {
            const std::string errors = Errors(log);
            if (!errors.empty()) {
                error = "Ukázková data databáze se nepodařilo připravit:\n" + errors;
                Stop();
                return Ready::Failed;
            }
            return Ready::Yes;
        }
        int status = 0;
        // WNOHANG returns 0 while the child runs. Once it has been reaped, pid_ must drop to -1 so
        // Stop does not signal a reused pid.
        if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            const std::string text = ReadFile(log);
            // Either bind message in the log means the chosen port was taken after FreePort
            // released it.
            if (text.find("Address already in use") != std::string::npos ||
                text.find("Can't start server: Bind") != std::string::npos) {
                error = "Server MariaDB nenašel volný port.";
                return Ready::PortTaken;
            }
            error = "Server MariaDB se nespustil:\n" + Errors(log);
            return Ready::Failed;
        }
        // Short pause between tries. A connected but silent Greets already takes up to 500 ms of
        // the loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    error = "Server MariaDB neodpověděl do " + std::to_string(kStartLimit.count()) + " s.";
    Stop();
    return Ready::Failed;
}

bool DemoDatabase::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // Reaps a server that has exited, so it is not left as a zombie.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

void DemoDatabase::Stop() {
    if (pid_ > 0) {
        // Its data are thrown away: no need for an orderly shutdown.
        ::kill(pid_, SIGKILL);
        // SIGKILL cannot be caught, so the blocking waitpid returns once the child is gone. It is
        // retried only when a signal interrupts it.
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    std::error_code ec;
    // Removes only the /tmp socket folder. The data under folder_ stays for whoever owns that
    // folder.
    if (!socketFolder_.empty()) fs::remove_all(socketFolder_, ec);
    socketFolder_.clear();
}

} // namespace demo
