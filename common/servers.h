#pragma once
// Server addresses and logins: built-in defaults, overridden by Servery.ini in the program folder.
//
// The program reads Servery.ini here; only the settings dialog writes it (settings/servers_file.h).
// Section and key names are ASCII and compared without regard to letter case; values are
// Windows-1250 (or UTF-8); a missing key keeps its built-in value:
//   [Web]          Portal, PortalUzivatel, PortalHeslo, CeskaTelevize, PrimaZoom, KinoSvet,
//                  NationalGeographic, NationalGeographicPripona, Spektrum, SpektrumHome,
//                  Letaky, Porovnani, Predpoved, CasPripojeni (s), CasStahovani (s)
//   [Pocasi]       Server, Port, Uzivatel, Heslo
//   [Marela]       Server, Port, Uzivatel, Heslo, Login
//   [DomUcto]      Server, Port, Uzivatel, Heslo
//   [Aktualizace]  Server, Port, Uzivatel, Heslo, Adresar
//   [Databaze]     CasPripojeni (s), CasOdpovedi (s)
// Web values are a scheme and host (and port) without a trailing slash.

#include <filesystem>
#include <string>
#include <string_view>

struct TServeryWeb {
    std::string Portal;         // resident portal; keeps "http://" and "www." for the login
    std::string PortalUzivatel; // portal login (6 characters)
    std::string PortalHeslo;    // portal password (6 characters)
    std::string CeskaTelevize, PrimaZoom, KinoSvet, NationalGeographic;
    std::string NationalGeographicPripona; // suffix of a programme's information page
    std::string Spektrum, SpektrumHome;
    std::string Letaky;    // supermarket leaflet site
    std::string Porovnani; // price comparison shop
    std::string Predpoved; // weather forecast site
    int CasPripojeni = 10; // connect timeout, seconds
    int CasStahovani = 30; // overall download timeout, seconds
};

// A database or FTP server with its login (ports default to 3306 and 21).
struct TServer {
    std::string Server;
    int Port = 0;
    std::string Uzivatel, Heslo;
};

struct TServeryMarela : TServer {
    std::string Login; // the program user's own portal login
};

struct TServeryAktualizace : TServer {
    std::string Adresar; // folder of the update files on the FTP server
};

// Waiting for the database servers (every connection).
struct TServeryDatabaze {
    int CasPripojeni = 10; // connect timeout, seconds
    int CasOdpovedi = 30;  // read and write timeout of every exchange with the server, seconds
};

struct TServery {
    TServeryWeb Web;
    TServer Pocasi;
    TServeryMarela Marela;
    TServer DomUcto;
    TServeryAktualizace Aktualizace;
    TServeryDatabaze Databaze;
};

// The built-in values.
TServery DefaultServers();
// The built-in values overridden by the file (the built-in values alone when it cannot be read).
TServery ReadServers(const std::filesystem::path& iniFile);

// Whether a source still waits for the user's own setting: its address is empty or still the
// built-in one, or (a server with a login) its user name is empty. A kind that fails on such a
// source names the settings page where it is set.
bool SourceNotSet(std::string_view address, std::string_view builtIn);
bool SourceNotSet(const TServer& server, const TServer& builtIn);
// The portal of the departures and journeys: its address, or its login.
bool PortalNotSet(const TServeryWeb& web);

// The settings in use by the process (the built-in values until LoadServers).
const TServery& Servers();
// Reads programFolder / "Servery.ini" into Servers() and applies its download timeouts.
void LoadServers(const std::filesystem::path& programFolder);
// Replaces the settings in use (tests) and applies their download timeouts.
void SetServers(const TServery& servers);
