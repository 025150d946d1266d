#pragma once
// The settings record: every user-adjustable value of the program, kept in "Hlasovnik.ini"
// (Windows-1250, Windows profile format) and five list files beside it in the program folder.
//
// Loading and saving take the folder as a parameter; the program passes ProgramFolder().
// A freshly constructed TIni holds the defaults, the values a missing file gives.

#include "common/pole_string.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A list of settings texts, one item per line of its file (Windows-1250).
using TIniSeznam = TPoleString;

struct TIni_Obecne {
    std::int32_t CasNavigace = 5; // display time of the navigation screen (kind 0), seconds
    std::int32_t CasChyby = 5;    // display time of an error announcement, seconds
    bool Zesilit = false;         // raise the volume while speaking
    bool Asynchro = true;         // play speech asynchronously
    std::string Wavy = "acapela"; // sound-set folder under <program folder>/Wav/
    bool CistText = true;         // speak a free text aloud with the sound set's voice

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

// The values of the record, every setting and nothing else.
struct TIniHodnoty {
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

    bool operator==(const TIniHodnoty&) const = default;
};

// A settings file that could not be read whole or written.
struct TIniChyba {
    std::filesystem::path Soubor;
    int Cteni = 0; // the read's code (TFileBytes: 2 refused, 3 read error, 4 too large), or 0
    int Zapis = 0; // the errno of the failed write, or 0
};

// Where a record's values came from: what the files held when the record last read or wrote
// them, and which files could not be read whole. A save writes only the values that differ from
// what the files held, so two windows that save in turn keep each other's changes; a file that
// could not be read whole is never rewritten from the part that was.
struct TIniPuvod {
    std::optional<TIniHodnoty> Soubory; // nothing for a record that was never loaded
    std::vector<TIniChyba> Necitelne;   // the files the load refused or cut short
};

struct TIni : TIniHodnoty {
    // Bookkeeping, not a setting: kept up to date by NactiIni and UlozIni, and not compared.
    mutable TIniPuvod Puvod;

    bool operator==(const TIni& other) const {
        return static_cast<const TIniHodnoty&>(*this) == other;
    }
};

// The process-wide settings record.
extern TIni Ini;

// Loads every field from <folder>/Hlasovnik.ini and the list files. Missing files, sections and
// keys give the defaults (empty lists). A file saved as UTF-8 (with or without a byte-order mark)
// is read as UTF-8. Returns 0, or 1 when a file that exists could not be read whole (not a
// regular file, a read error, larger than kMaxSettingsFileBytes): the fields it would have given
// keep their defaults, the file is named in ini.Puvod.Necitelne and a notice goes to standard
// error. Temporary copies left behind by a save that was killed are removed first.
int NactiIni(TIni& ini, const std::filesystem::path& folder);

// Writes the fields that differ from what the files held at the last load or save (every field
// for a record that was never loaded, and all of a file that is missing now): changed keys go
// into <folder>/Hlasovnik.ini as it is now, keeping everything else in it, and a changed list
// replaces its file. A file that could not be read whole is never written. Each file is replaced
// whole or not at all (or written in place when only the file, not its folder, is writable).
// Returns 0, or 1 when a changed value could not be saved; the files concerned go to `chyby`.
int UlozIni(const TIni& ini, const std::filesystem::path& folder,
            std::vector<TIniChyba>* chyby = nullptr);

// The same on the files of the program folder (ProgramFolder()).
int NactiIni(TIni& ini);
int UlozIni(const TIni& ini);

// The Czech text (Windows-1250) telling which files could not be read or written and why.
std::string PopisChyb(const std::vector<TIniChyba>& chyby);

// File names inside the program folder.
inline constexpr const char* kIniFileName = "Hlasovnik.ini";
inline constexpr const char* kMhdFileName = "Mhd.dat";
inline constexpr const char* kDopravaFileName = "Doprava.dat";
inline constexpr const char* kVesmirFileName = "Vesmir.dat";
inline constexpr const char* kAlbertHlidatFileName = "Albert_hlidat.dat";
inline constexpr const char* kAlbertKapitolyFileName = "Albert_kapitoly.dat";
