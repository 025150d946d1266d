/*
 * Builds a test update site: the constructor creates the server's update folder and points the
 * program folder at the temporary one, and the destructor unsets it, so code under test resolves
 * ProgramFolder() to this site only while the object lives. onServer and local place files on
 * either side, and check runs TestAktualizace against the loopback server's port with the test
 * user and password.
 */
#include "tests/update/update_site.h"

#include <ctime>
#include <sys/stat.h>
#include <utime.h>

#include "common/paths.h"
#include "update/aktualizace.h"

namespace fs = std::filesystem;

void SetFileDate(const fs::path& file, const std::string& date) {
    std::tm t{};
    t.tm_year = std::stoi(date.substr(0, 4)) - 1900;
    t.tm_mon = std::stoi(date.substr(5, 2)) - 1;
    t.tm_mday = std::stoi(date.substr(8, 2));
    t.tm_hour = 12;
    // Noon with tm_isdst -1 lets mktime settle daylight saving itself, so an hour's shift cannot
    // move the stored time onto another day.
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    const utimbuf times{when, when};
    ::utime(file.c_str(), &times);
}

UpdateSite::UpdateSite(const TestFtpFaults& faults) : server(faults) {
    fs::create_directories(serverFolder());
    SetProgramFolder(program.path());
}

UpdateSite::~UpdateSite() {
    SetProgramFolder(std::nullopt);
}

fs::path UpdateSite::serverFolder() const {
    return server.root() / "www/soft_update/hlasovnik";
}

void UpdateSite::onServer(std::string_view name, std::string_view bytes) const {
    server.write("www/soft_update/hlasovnik/" + std::string(name), bytes);
    // Only update.dat is made runnable, as owner_all (read, write and execute for the owner
    // alone); other server files keep the mode the write gave them.
    if (name == "update.dat") fs::permissions(serverFolder() / name, fs::perms::owner_all);
}

fs::path UpdateSite::local(std::string_view name, std::string_view bytes,
                           const std::string& date) const {
    const fs::path file = program.write(name, bytes);
    SetFileDate(file, date);
    return file;
}

int UpdateSite::check(TAktualizaceSoftware& update) const {
    return update.TestAktualizace("127.0.0.1", TestFtpServer::kUser, kUpdateFolder,
                                  TestFtpServer::kPassword, server.port());
}
