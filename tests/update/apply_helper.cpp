// One whole program update in a process of its own, for the tests that kill it: the program
// folder argv[1] ("hlasovnik" is the program) is updated from the loopback FTP server on port
// argv[2]. A successful apply ends the process with 0 once update.dat runs. Otherwise the exit
// code is 3 (nothing newer), 4 (the check failed) or 10 + the apply's code.

#include <QCoreApplication>
#include <filesystem>
#include <string>

#include "common/paths.h"
#include "tests/support/ftp_server.h"
#include "tests/update/update_site.h"
#include "update/aktualizace.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::filesystem::path folder = argv[1];
    const int port = std::stoi(argv[2]);
    // No window: a quick start leaves more of each run to the moments worth killing at.
    QCoreApplication app(argc, argv);
    SetProgramFolder(folder);
    TAktualizaceSoftware update;
    update.Predani.Program = folder / "hlasovnik";
    update.Predani.Parametry = {"HODINY"};
    const int found = update.TestAktualizace("127.0.0.1", TestFtpServer::kUser, kUpdateFolder,
                                             TestFtpServer::kPassword, port);
    if (found == 0) return 3;
    if (found < 0) return 4;
    return 10 + update.Aktualizace(nullptr, false);
}
