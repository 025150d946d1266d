#pragma once
// The transfer log of the program update: ProgramFolder()/log/<computer>_ftp.log, program text
// (Windows-1250) with CR LF line ends. A run opens it (a header line), writes a line per step
// (the file is opened and closed for every line) and closes it, which uploads it into the folder
// "log" of the update folder on the server.
//
// A log larger than 1 000 000 bytes is moved aside when opened, to the first free name of
// <computer>_ftp.000, <computer>_ftp.001, …
//
//   TAktualizaceSoftware_Logovani log;
//   log.OtevritLog(&ftp, this);
//   log.ZapsatDoLogu("Spuštěn test aktualizace"_cz);
//   log.UzavritLog();

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

class TFTP_Klient;
class TAktualizaceSoftware;

// Size past which an opened log is moved aside.
inline constexpr std::uintmax_t kLogMaxBytes = 1'000'000;

// "2026-03-07 09:05:03": the program clock's date and long time.
std::string LogNow();

class TAktualizaceSoftware_Logovani {
public:
    // Remembers the connection and the owner, moves an overgrown log aside and writes the header.
    // 0 opened; 1 the overgrown log could not be moved aside (the log goes on in it); 2 the log
    // folder or file cannot be made (the log is then off: nothing is written).
    int OtevritLog(TFTP_Klient* spojeni, TAktualizaceSoftware* vlastnik);
    // Appends one line. 0 written; 1 the log is not open; 2 the file cannot be opened; 3 write
    // error.
    int ZapsatDoLogu(std::string_view text);
    // Ends the log with an empty line and, over a connection that is still open, uploads it into
    // the server folder "log" (made when missing). Afterwards the log is closed: ZapsatDoLogu
    // returns 1. When the server's folders cannot be listed the log stays open.
    void UzavritLog();

    const std::filesystem::path& Soubor() const { return soubor_; }

private:
    TFTP_Klient* Spojeni = nullptr;
    TAktualizaceSoftware* Vlastnik = nullptr;
    std::filesystem::path soubor_; // empty once closed
};
