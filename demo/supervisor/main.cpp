// hlasovnik_demo --program=FOLDER [--socket=PATH]
//
// The demo's supervisor, which "hlasovnik --demo" starts: it makes a working folder of its own,
// starts the sample web sites and the MariaDB server with the sample databases on the loopback
// interface, and makes a program folder of the demo's own (the program's parts linked in from
// FOLDER, sample settings, list files and a Servery.ini pointing at the samples). Then it waits
// for the program to end, for whatever reason, and stops every server, removes the working folder
// and, when the program was killed, the program's own single-instance socket at PATH.
//
// File descriptor 3 is the lifeline: the program holds its other end, and when that closes (the
// program ended, was killed or crashed) the demo ends. On file descriptor 4 the supervisor answers
// once: "ok\t<program folder>\t<temporary folder>\n", or "chyba\t<Czech text>\n" when the demo
// could not be started. SIGINT and SIGHUP are left to the program (its end ends the demo);
// SIGTERM ends the demo at once.

#include <QGuiApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/datetime.h"
#include "common/paths.h"
#include "demo/sites/sample_sites.h"
#include "demo/supervisor/demo_database.h"
#include "demo/supervisor/sample_settings.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLifeline = 3;
constexpr int kAnswer = 4;

// The working folder, removed with everything in it when the demo ends.
class WorkFolder {
public:
    WorkFolder() {
        if (CreateWorkFolder(TempFolder(), "hlasovnik_demo", true, "", folder_) != 0)
            folder_.clear();
    }
    ~WorkFolder() {
        if (!folder_.empty()) DeleteFolderTree(folder_);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const fs::path& path() const { return folder_; }

private:
    fs::path folder_;
};

// The program's single-instance socket, removed at the end only while it is still the one the
// killed program made (a later program of the same kind may have taken the path over).
struct InstanceSocket {
    fs::path path;
    dev_t device = 0;
    ino_t inode = 0;

    void Remember(const fs::path& socket) {
        struct stat info {};
        if (socket.empty() || ::lstat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
            return;
        path = socket;
        device = info.st_dev;
        inode = info.st_ino;
    }
    void RemoveIfLeft() const {
        struct stat info {};
        if (!path.empty() && ::lstat(path.c_str(), &info) == 0 && info.st_dev == device &&
            info.st_ino == inode)
            ::unlink(path.c_str());
    }
};

void Answer(const std::string& line) {
    std::string text = line + "\n";
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(kAnswer, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(kAnswer);
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\t') c = ' ';
    return text;
}

std::optional<std::string> Option(int argc, char** argv, std::string_view name) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(name) && argument.size() > name.size() &&
            argument[name.size()] == '=')
            return std::string(argument.substr(name.size() + 1));
    }
    return std::nullopt;
}

// Waits until the program lets go of the lifeline or SIGTERM comes.
void WaitForTheEnd(int signals) {
    pollfd watched[2] = {{kLifeline, POLLIN, 0}, {signals, POLLIN, 0}};
    for (;;) {
        const int n = ::poll(watched, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return;
        if (watched[1].revents & POLLIN) {
            signalfd_siginfo info{};
            if (::read(signals, &info, sizeof info) == sizeof info && info.ssi_signo == SIGTERM)
                return;
        }
        if (watched[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            char buffer[64];
            const ssize_t got = ::read(kLifeline, buffer, sizeof buffer);
            if (got <= 0 && !(got < 0 && errno == EINTR)) return;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // The end of the program ends the demo; the terminal's signals are the program's.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigprocmask(SIG_BLOCK, &terminate, nullptr);
    const int signals = signalfd(-1, &terminate, SFD_CLOEXEC);

    if (::fcntl(kLifeline, F_GETFD) < 0 || ::fcntl(kAnswer, F_GETFD) < 0) {
        std::fputs("hlasovnik_demo: spouští jej program příkazem hlasovnik --demo\n", stderr);
        return 2;
    }
    const std::optional<std::string> program = Option(argc, argv, "--program");
    if (!program) {
        Answer("chyba\tChybí složka programu.");
        return 2;
    }
    InstanceSocket instance;
    instance.Remember(Option(argc, argv, "--socket").value_or(""));

    // The sample pages are made for the program's clock, also a fixed one.
    FixClockFromEnvironment();
    // The product pictures are painted with fonts, on no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    const WorkFolder work;
    std::string error;
    const auto fail = [&](const std::string& text) {
        Answer("chyba\t" + OneLine(text));
        return 1;
    };
    if (work.path().empty()) return fail("Nelze vytvořit pracovní složku ukázky.");
    const fs::path programFolder = work.path() / "program";
    const fs::path tempFolder = work.path() / "tmp";
    std::error_code ec;
    fs::create_directories(tempFolder, ec);

    // The database first: it takes longest, and starts meanwhile.
    demo::DemoDatabase database;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (!database.Start(self / "mariadb", work.path() / "mariadb", demo::DatabaseStartSql(Now()),
                        error))
        return fail(error);

    const demo::SampleSites sites;
    if (!sites.Listening()) return fail("Ukázkové stránky se nepodařilo spustit.");
    if (!demo::LinkProgramParts(*program, programFolder, error) ||
        !demo::WriteSampleSettings(programFolder, error))
        return fail(error);
    if (!database.WaitUntilReady(error)) return fail(error);
    if (!demo::WriteServers(programFolder, sites.ServersSection(), database.Port(),
                            demo::DeadPort(), error))
        return fail(error);

    Answer("ok\t" + programFolder.string() + "\t" + tempFolder.string());
    WaitForTheEnd(signals);

    database.Stop();
    instance.RemoveIfLeft();
    return 0;
}
