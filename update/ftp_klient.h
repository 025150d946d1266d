#pragma once
// The FTP connection of the program update: connect and log in, list a folder, download and upload
// files with a progress display, make a folder on the server.
//
// libcurl does the protocol (loaded at run time, curl_binding.h): passive mode, the image type,
// TLS when the server offers it (explicit FTPS, plain FTP otherwise; certificates are checked
// against the system's store). One connection is kept for the life of the wrapper.
//
// A watchdog bounds the connect and login and every listing to 5 s of waiting; when it fires the
// connection is dropped and the wrapper is not used again. A transfer that stalls (no data for
// the stall limit) ends as a failed transfer; so does a download slower than 4 KiB/s over the
// stall limit, one that outlasts its bound (twice the stall limit and its size at 4 KiB/s), and
// one the user gives up ("Storno" of the display). While a transfer runs, pending window events
// are processed (the progress gauge repaints); user input waits unless the display takes it.
//
//   TFTP_Klient ftp;
//   if (ftp.Init("ftp.example.cz", "user", "/www/soft/", "secret", true) == 0) {
//       TFTP_SeznamSouboru files;
//       ftp.SeznamSouboru(&files);
//       ftp.FromFTP("update.ini", ProgramFolder() / "update.ini", files[0].Velikost);
//       ftp.Odpojit();
//   }

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "update/ftp_prubeh.h"

// One listed entry: its name as listed (bytes as the server sent them) and its size (0 for a
// folder).
struct TFTP_InfoSoubor {
    std::string Jmeno;
    std::int64_t Velikost = 0;
};
using TFTP_SeznamSouboru = std::vector<TFTP_InfoSoubor>;

// The names of a bare listing (one per line, LF or CR LF) that name an entry of the listed folder,
// in order: a line that is empty, "." or "..", or holds "/" or NUL, is left out.
std::vector<std::string> JmenaVypisu(std::string_view vypis);

// Results of Init.
enum TFTP_InitKod : int {
    kFtpPripojeno = 0,
    kFtpChybaHlidace = 1,   // the watchdog could not be set up
    kFtpChybaKlienta = 2,   // libcurl is missing or gave no handle
    kFtpChybaPripojeni = 3, // connect or login failed (or the watchdog fired)
    kFtpChybaAdresare = 4,  // changing to the folder failed
    kFtpChybaTypu = 5,      // switching to the image type failed
};

class TFTP_Klient {
public:
    TFTP_Klient();
    ~TFTP_Klient();
    TFTP_Klient(const TFTP_Klient&) = delete;
    TFTP_Klient& operator=(const TFTP_Klient&) = delete;

    // Connects to host:port, logs in, changes to `folder` (absolute when it begins with "/") and
    // sets the image type. `sOknem` builds the own progress window (NastavitFTPOkno); a caller's
    // display (not owned, such as a gauge and label of its window) is driven as well when given.
    // Texts are program text (Windows-1250).
    int Init(const std::string& host, const std::string& user, const std::string& folder,
             const std::string& password, bool sOknem, TFTP_Prubeh* cizi = nullptr, int port = 21);

    // The current folder's files with their sizes / its sub-folders (sizes 0). Each name of the
    // bare name list is asked for its size: a 213 reply makes a file, any other reply a folder.
    // 0 listed; 1 no output; 2 the listing failed.
    int SeznamSouboru(TFTP_SeznamSouboru* soubory);
    int SeznamAdresaru(TFTP_SeznamSouboru* adresare);

    // Downloads the remote file of the current folder to the local path. The local file is
    // replaced only by a complete download of exactly `velikost` bytes (written under a temporary
    // name beside it and renamed); false on success, true on failure.
    bool FromFTP(const std::string& remote, const std::filesystem::path& local,
                 std::int64_t velikost);
    // Uploads the local file into the current folder under the remote name; false on success.
    bool ToFTP(const std::filesystem::path& local, const std::string& remote,
               std::int64_t velikost);
    // Makes a sub-folder of the current folder: 0 made, 1 failed.
    int VytvoritAdresarNaFTP(const std::string& name);
    // Changes to a sub-folder, or to the parent with "..": 0 changed, 1 failed (the current folder
    // stays).
    int ZmenitAdresar(const std::string& name);
    // Closes the connection and the progress window. Safe to call more than once.
    void Odpojit();

    // True while the connection may be used (after a successful Init, before Odpojit and before
    // the watchdog fired).
    bool Pripojeno() const;
    // libcurl's result of the last Init's step that ran (0 after a connection, a timeout when the
    // watchdog fired, -1 without libcurl), to say why a connection failed (DescribeNetFailure).
    int PosledniKod() const { return KodPrenosu; }

    // The certificates to trust instead of the system's store (tests); empty for the store.
    static void NastavitCertifikaty(const std::filesystem::path& caFile);
    // The watchdog's bound (5 s) and the stall limit of transfers (30 s), for tests.
    static void NastavitLimity(std::chrono::milliseconds hlidac,
                               std::chrono::milliseconds zaseknuti);

private:
    struct Spojeni;
    enum class Vysledek { Ok, Chyba, Hlidac };

    int Seznam(TFTP_SeznamSouboru* out, bool adresare);
    std::string Url(const std::string& name) const;
    void StartStatus(const std::string& text, std::int64_t velikost);
    void Progress(std::int64_t bytes);
    void StopStatus();

    std::unique_ptr<Spojeni> Klient;
    // The own progress window (none without the with-window flag).
    std::unique_ptr<TFTP_Prubeh> Okno;
    TFTP_Prubeh* Cizi = nullptr; // the caller's display
    // The current folder below the server's root: its parts, and whether it is absolute.
    std::vector<std::string> Adresar;
    bool Absolutni = false;
    std::string Zaklad; // "ftp://host:port/"
    int KodPrenosu = 0;
};
