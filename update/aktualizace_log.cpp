/*
 * Keeps the update's transfer log as a plain file whose path, held in soubor_, also serves as the
 * open flag: empty means closed. OtevritLog must come first; it stores the FTP connection and
 * fixes the file. Each ZapsatDoLogu call then appends a line by opening, writing and closing the
 * file. UzavritLog writes the closing line and uploads the file over the stored connection, then
 * clears the path.
 */
#include "update/aktualizace_log.h"

#include <cstdio>
#include <memory>

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/datetime.h"
#include "common/identity.h"
#include "common/paths.h"
#include "update/ftp_klient.h"

namespace fs = std::filesystem;

namespace {

struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// Appends the text and a line end; 0 written, 2 the file cannot be opened, 3 write error.
int AppendLine(const fs::path& file, std::string_view text) {
    // Binary append writes the CR LF exactly as given and creates the file when it is missing;
    // only this failure gives 2, which OtevritLog treats as the log being off.
    std::FILE* raw = std::fopen(file.c_str(), "ab");
    if (!raw) return 2;
    const std::string line = std::string(text) + "\r\n";
    const bool written = std::fwrite(line.data(), 1, line.size(), raw) == line.size();
    // A failed fclose also counts as a write error, since buffered bytes may not have reached the
    // file.
    return std::fclose(raw) == 0 && written ? 0 : 3;
}

// Moves an overgrown log to its first free numbered name; false when that fails.
bool MoveAside(const fs::path& log) {
    // Numbers are padded to three digits: 0 gives "000", 42 gives "042", 1000 gives "1000";
    // ChangeExtension makes the sibling name from the number.
    for (int n = 0; n < 100000; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", n);
        const fs::path aside = ChangeExtension(log.native(), number);
        std::error_code ec;
        // symlink_status makes a dangling link count as a taken name, so it is never replaced; the
        // first free name decides the result by the rename's outcome alone.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(log, aside, ec);
        return !ec;
    }
    // Every numbered name is already taken.
    return false;
}

} // namespace

std::string LogNow() {
    const TDateTime now = Now();
    return DateToSqlText(now) + " " + TimeText8(now);
}

int TAktualizaceSoftware_Logovani::OtevritLog(TFTP_Klient* spojeni,
                                              TAktualizaceSoftware* vlastnik) {
    Spojeni = spojeni;
    Vlastnik = vlastnik;
    // Cleared first, so every early return leaves the log closed.
    soubor_.clear();
    const fs::path folder = ProgramFolder() / "log";
    if (ForceFolders(folder) != 0) return 2;
    const fs::path file = folder / (Cp1250ToUtf8(ComputerName()) + "_ftp.log");

    int result = 0;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // A missing file sets ec, which skips the size check and starts a new log; a failed move gives
    // 1, but logging goes on in the large file.
    if (!ec && size > kLogMaxBytes && !MoveAside(file)) result = 1;

    const std::string header = "[" + LogNow() + "] " + "[user: " + CurrentUserName() + "] " +
                               "[Windows: " + Utf8ToCp1250(LinuxDistributionName()) + "] " +
                               "[IP: " + LocalIPAddress() + "] ";
    // Only a failed open turns the log off; a write error (3) still leaves it open.
    if (AppendLine(file, header) == 2) return 2;
    soubor_ = file;
    return result;
}

int TAktualizaceSoftware_Logovani::ZapsatDoLogu(std::string_view text) {
    if (soubor_.empty()) return 1;
    // Each line is indented, marked and stamped with LogNow() before the text.
    return AppendLine(soubor_, "     \x95 " + LogNow() + "     " + std::string(text));
}

void TAktualizaceSoftware_Logovani::UzavritLog() {
    if (soubor_.empty()) return;
    AppendLine(soubor_, "");
    if (Spojeni && Spojeni->Pripojeno()) {
        TFTP_SeznamSouboru folders;
        if (Spojeni->SeznamAdresaru(&folders) != 0) return;
        bool hasLog = false;
        for (const TFTP_InfoSoubor& f : folders) hasLog = hasLog || f.Jmeno == "log";
        // The result of MKD is ignored; the change of folder below decides whether the upload
        // happens.
        if (!hasLog) Spojeni->VytvoritAdresarNaFTP("log");
        // Without the folder "log" the log is not uploaded: it never lands among the update's
        // own files.
        if (Spojeni->ZmenitAdresar("log") == 0) {
            std::error_code ec;
            const auto size = fs::file_size(soubor_, ec);
            // Uploaded under the local file name, with size 0 when the size cannot be read; a
            // failed upload is not reported.
            Spojeni->ToFTP(soubor_, soubor_.filename().native(),
                           ec ? 0 : static_cast<std::int64_t>(size));
            // Returns to the update folder, so later operations on the connection work where they
            // did before.
            Spojeni->ZmenitAdresar("..");
        }
    }
    // Cleared even without a connection or after a failed upload.
    soubor_.clear();
}
