#pragma once
// The program update from the FTP server: the check compares the server's manifest "update.ini"
// (lines NAME=YYYY-MM-DD) with the modification dates of the program folder's files; the apply
// backs the listed files up into "_Old_<date>", downloads them into "_New_<date>", puts them into
// the program folder and hands over to "update.dat", which finishes after the program has ended.
//
// The running program is never half replaced: its own executable and its shared libraries are
// put into the program folder under stand-by names ("hlasovnik.ex_", "libx.so.dl_") for
// update.dat to rename into place, and every other file is written under a temporary name and
// renamed over the old one. A download that is not exactly the listed size is a failed download.
//
// All file names are taken in ProgramFolder(), as the bytes the server lists them with (the same
// bytes name the local file). Other texts are program text (Windows-1250).

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "update/aktualizace_log.h"
#include "update/ftp_klient.h"
#include "update/signed_update.h"

// One file to update.
struct TTAktualizaceSoftware_Soubor {
    std::string JmenoSouboru;       // name in the program folder and in the server folder
    std::string DatumStary;         // date of the local file, "0000-00-00" when missing
    std::string DatumNovy;          // date from the manifest
    std::int64_t VelikostStara = 0; // bytes of the local file, 0 when missing
    std::int64_t VelikostNova = 0;  // bytes on the server
};

// One line NAME=YYYY-MM-DD of the manifest "update.ini": a file and the date of its newest version.
struct TPolozkaManifestu {
    std::string Jmeno;
    std::string Datum;
};
// Reads the manifest's lines (ending in CR LF; one without "=" is passed over) in order: 0, -5 when
// the text holds no line, -6 when no line holds "=".
int PrecistManifest(std::string_view text, std::vector<TPolozkaManifestu>& polozky);

// How the apply hands over at its end. The defaults are the running process: its executable, its
// launch parameters, the error box the window layer installs (NastavitOknoChybyKopirovani) and
// ending the process at once.
struct TPredaniAktualizace {
    std::filesystem::path Program;      // the program's own path
    std::vector<std::string> Parametry; // its launch parameters (command-line bytes, UTF-8)
    std::function<void(const QString&)> ChybaKopirovani; // a final copy was refused
    std::function<void()> Ukoncit;                       // ends the process once update.dat runs
};
TPredaniAktualizace VychoziPredani();

// Installs the error box of a refused final copy (the window layer's); it gets the text with a CR
// before each further line. Without one a refused copy shows nothing.
void NastavitOknoChybyKopirovani(std::function<void(const QString&)> okno);

// The name a downloaded file takes in the program folder: "NAME.ex_" for "NAME.exe" and for the
// program's own executable `program` (a bare name on Linux), "NAME.dl_" for "NAME.dll", and
// NAME + ".dl_" for a shared library ("libx.so", "libx.so.1"); any other name stays.
std::string NazevKPredani(const std::string& name, const std::string& program);

// Results of Aktualizace besides the connection (a + 100), backup folder (d + 200) and staging
// folder (f + 300) codes.
enum TAktualizaceKod : int {
    kAktualizaceNic = 0,          // nothing to do (or, in tests, update.dat was started)
    kAktualizaceZaloha = 1,       // a backup copy was refused
    kAktualizaceZalohaVyj = 2,    // an error was raised during a backup copy
    kAktualizaceStazeni = 3,      // a download failed
    kAktualizaceKopie = 4,        // a final copy was refused
    kAktualizaceBezUpdateDat = 5, // no update.dat in the program folder
    kAktualizaceNespusteno = 6,   // update.dat could not be started
    kAktualizacePodpis = 7, // with update.pub: the signed list or a file did not verify (Podpis)
};

class TAktualizaceSoftware {
public:
    TAktualizaceSoftware();

    // Checks the server folder for newer files. The number of files to update (> 0; "update.dat"
    // is added when the program folder lacks it), 0 when none is newer, or an error: -1 no
    // update.ini on the server, -2 no update.dat there, -3 update.ini not downloadable, -4 not
    // readable, -5 empty, -6 without a "=" line, -(h + 100) connection code h of TFTP_Klient::Init,
    // -(l + 200) listing code l.
    int TestAktualizace(const std::string& host, const std::string& user, const std::string& folder,
                        const std::string& password, int port = 21);
    // One line (ending in CR) per file found by the check, for the question to the user.
    std::string SeznamAktualizaci() const;
    // Applies the update found by the check. Without files 0. On success update.dat is started
    // and the process ends (Predani.Ukoncit). Otherwise an error code (TAktualizaceKod, a + 100,
    // d + 200, f + 300); every failure after the backup removes the staging folder, failures
    // before the final copies also the backup folder. The transfers show on the caller's display
    // (`cizi`, may be nullptr) and, with `sOknem`, in the own progress window. With the key
    // update.pub in the program folder the signed list is checked first and each file after its
    // download; a refusal (kAktualizacePodpis, the reason in Podpis.Odmitnuti()) happens before
    // anything in the program folder changes.
    int Aktualizace(TFTP_Prubeh* cizi, bool sOknem);

    TAktualizaceSoftware_Logovani Log;
    TFTP_Klient FTP;
    std::string Server, Uzivatel, Heslo, Adresar;
    int Port = 21;
    std::vector<TTAktualizaceSoftware_Soubor> Soubory;
    TPredaniAktualizace Predani;
    TPodpisAktualizace Podpis;

private:
    int ChybaTestu(int code, std::string_view text, bool odpojit);
};
