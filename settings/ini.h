#pragma once
// The settings record: every user-adjustable value of the program, kept in "Hlasovnik.ini"
// (Windows-1250, Windows profile format) and five list files beside it in the program folder.
//
// Loading and saving take the folder as a parameter; the program passes ProgramFolder().
// A freshly constructed TIni holds the defaults, the values a missing file gives.

#include "pole_string.h"

#include <cstdint>
#include <filesystem>
#include <string>

// A list of settings texts, one item per line of its file (Windows-1250).
using TIniSeznam = TPoleString;

struct TIni_Obecne {
    std::int32_t CasNavigace = 5; // display time of the navigation screen (kind 0), seconds
    std::int32_t CasChyby = 5;    // display time of an error announcement, seconds
    bool Zesilit = false;         // raise the volume while speaking
    bool Asynchro = true;         // play speech asynchronously
    std::string Wavy = "acapela"; // sound-set folder under <program folder>/Wav/

    bool operator==(const TIni_Obecne&) const = default;
};

struct TIni_MHD {
    std::int32_t Cas = 5;
    std::string Zastavka = "Grohova"; // stop whose departures are shown
    TIniSeznam SmerMesto;             // texts marking a departure as going into town (Mhd.dat)

    bool operator==(const TIni_MHD&) const = default;
};

struct TIni_Doprava {
    std::int32_t Cas = 5;
    std::int32_t Vozidla = 0; // 0 all vehicles, 1 train only, 2 bus only
    TIniSeznam Destinace;     // journey destinations (Doprava.dat)

    bool operator==(const TIni_Doprava&) const = default;
};

struct TIni_Televize {
    std::int32_t Cas = 5;
    TIniSeznam Vesmir; // texts marking a programme as one about space (Vesmir.dat)

    bool operator==(const TIni_Televize&) const = default;
};

struct TIni_Albert {
    std::int32_t Cas = 5;
    std::int32_t Market = 0;      // 0 supermarket, 1 hypermarket
    TIniSeznam Hlidat;            // watched goods (Albert_hlidat.dat)
    TIniSeznam VynechaneKapitoly; // skipped leaflet chapters (Albert_kapitoly.dat)

    bool operator==(const TIni_Albert&) const = default;
};

struct TIni_Cas {
    std::int32_t Cas = 5;

    bool operator==(const TIni_Cas&) const = default;
};

struct TIni {
    TIni_Obecne Obecne;
    TIni_Cas Hodiny;
    TIni_Cas Teplota;
    TIni_MHD MHD;
    TIni_Doprava Doprava;
    TIni_Televize Televize;
    TIni_Cas Marela;
    TIni_Albert Albert;
    TIni_Cas DomUcto;
    TIni_Cas Text;

    bool operator==(const TIni&) const = default;
};

// The process-wide settings record.
extern TIni Ini;

// Loads every field from <folder>/Hlasovnik.ini and the list files. Missing files, sections and
// keys give the defaults (empty lists). Returns 0, or 1 when a file that exists could not be read
// (the fields it would have given keep their defaults).
int NactiIni(TIni& ini, const std::filesystem::path& folder);

// Writes every field into <folder>/Hlasovnik.ini, keeping the sections, keys and lines of the
// existing file that the program does not know, and rewrites the five list files. Each file is
// replaced whole or not at all. Returns 0, or 1 when any file could not be written.
int UlozIni(const TIni& ini, const std::filesystem::path& folder);

// The same on the files of the program folder (ProgramFolder()).
int NactiIni(TIni& ini);
int UlozIni(const TIni& ini);

// The display time in seconds of a kind (0 navigation, 1 clock, ... 9 text); 0 for an index
// outside 0-9. A time of 0 means the window stays until it is closed by hand.
std::int32_t DisplayTime(const TIni& ini, int kind);

// File names inside the program folder.
inline constexpr const char* kIniFileName = "Hlasovnik.ini";
inline constexpr const char* kMhdFileName = "Mhd.dat";
inline constexpr const char* kDopravaFileName = "Doprava.dat";
inline constexpr const char* kVesmirFileName = "Vesmir.dat";
inline constexpr const char* kAlbertHlidatFileName = "Albert_hlidat.dat";
inline constexpr const char* kAlbertKapitolyFileName = "Albert_kapitoly.dat";
