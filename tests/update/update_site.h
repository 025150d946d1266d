#pragma once
// An update site for the tests: a real FTP server on loopback whose folder
// "/www/soft_update/hlasovnik/" holds the update, and a temporary program folder that
// ProgramFolder() points at while the object lives.

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/ftp_server.h"
#include "tests/support/temp_dir.h"

class TAktualizaceSoftware;

inline constexpr const char* kUpdateFolder = "/www/soft_update/hlasovnik/";

// An update.dat that only notes its arguments, one a line, in "updater_args.txt" beside itself.
inline constexpr std::string_view kRecordingUpdater =
    "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/updater_args.txt\"\n";

// Sets the file's modification time to noon of the date "YYYY-MM-DD" in local time.
void SetFileDate(const std::filesystem::path& file, const std::string& date);

class UpdateSite {
public:
    explicit UpdateSite(const TestFtpFaults& faults = {});
    ~UpdateSite();
    UpdateSite(const UpdateSite&) = delete;
    UpdateSite& operator=(const UpdateSite&) = delete;

    TestFtpServer server;
    TempDir program;

    std::filesystem::path serverFolder() const;
    // A file of the server's update folder.
    void onServer(std::string_view name, std::string_view bytes) const;
    // A file of the program folder, dated.
    std::filesystem::path local(std::string_view name, std::string_view bytes,
                                const std::string& date = "2016-05-01") const;
    // TestAktualizace against the server.
    int check(TAktualizaceSoftware& update) const;
};
