#include "ini.h"

#include "atomic_file.h"
#include "cp1250.h"
#include "list_file.h"
#include "paths.h"
#include "profile.h"
#include "text_file.h"

#include <string_view>
#include <type_traits>

TIni Ini;

namespace {

namespace fs = std::filesystem;

// Section and key names as the file holds them (Windows-1250).
constexpr std::string_view kObecne = "Obecné"_cz;
constexpr std::string_view kCas = "Čas"_cz;

// Reads the INI file into a profile. A missing file is an empty profile; false when the file
// exists but cannot be read.
bool LoadProfile(const fs::path& file, TProfile& profile) {
    const TTextFile read = ReadTextFile(file);
    profile = read.code == 0 ? TProfile::Parse(read.text) : TProfile();
    return read.code == 0 || read.code == 1;
}

// One pass over every field in file order: `key` for the INI values and `list` for the list
// files, so loading and saving cannot drift apart.
template <typename Record, typename KeyFn, typename ListFn>
void VisitFields(Record& ini, KeyFn&& key, ListFn&& list) {
    key(kObecne, "Čas navigace"_cz, ini.Obecne.CasNavigace);
    key(kObecne, "Čas chyby"_cz, ini.Obecne.CasChyby);
    key(kObecne, "Při mluvení zesílit"_cz, ini.Obecne.Zesilit);
    key(kObecne, "Asynchronní zvuk"_cz, ini.Obecne.Asynchro);
    key(kObecne, "Wavy", ini.Obecne.Wavy);
    key("Hodiny", kCas, ini.Hodiny.Cas);
    key("Teplota", kCas, ini.Teplota.Cas);
    key("MHD", kCas, ini.MHD.Cas);
    key("MHD", "Zastávka"_cz, ini.MHD.Zastavka);
    list(kMhdFileName, ini.MHD.SmerMesto);
    key("Doprava", kCas, ini.Doprava.Cas);
    key("Doprava", "Vozidlo", ini.Doprava.Vozidla);
    list(kDopravaFileName, ini.Doprava.Destinace);
    key("Televize", kCas, ini.Televize.Cas);
    list(kVesmirFileName, ini.Televize.Vesmir);
    key("Marela", kCas, ini.Marela.Cas);
    key("Albert", kCas, ini.Albert.Cas);
    key("Albert", "Market", ini.Albert.Market);
    list(kAlbertHlidatFileName, ini.Albert.Hlidat);
    list(kAlbertKapitolyFileName, ini.Albert.VynechaneKapitoly);
    key("Domácí účetnictví"_cz, kCas, ini.DomUcto.Cas);
    key("Text", kCas, ini.Text.Cas);
}

} // namespace

int NactiIni(TIni& ini, const fs::path& folder) {
    ini = TIni(); // every field starts at its default, the value a missing key gives
    TProfile profile;
    bool ok = LoadProfile(folder / kIniFileName, profile);
    VisitFields(
        ini,
        [&](std::string_view section, std::string_view key, auto& field) {
            using Field = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, bool>)
                field = profile.ReadBool(section, key, field);
            else if constexpr (std::is_same_v<Field, std::string>)
                field = profile.ReadString(section, key, field);
            else
                field = profile.ReadInteger(section, key, field);
        },
        [&](const char* name, TIniSeznam& items) {
            if (!ReadListFile(folder / name, items)) ok = false;
        });
    return ok ? 0 : 1;
}

int UlozIni(const TIni& ini, const fs::path& folder) {
    const fs::path file = folder / kIniFileName;
    // The file as it is now: what another instance or a person wrote since our load stays, and
    // our keys replace theirs.
    TProfile profile;
    const bool readable = LoadProfile(file, profile);
    bool ok = true;
    VisitFields(
        ini,
        [&](std::string_view section, std::string_view key, const auto& field) {
            using Field = std::remove_cvref_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, bool>)
                profile.WriteBool(section, key, field);
            else if constexpr (std::is_same_v<Field, std::string>)
                profile.WriteString(section, key, field);
            else
                profile.WriteInteger(section, key, field);
        },
        [&](const char* name, const TIniSeznam& items) {
            if (!WriteListFile(folder / name, items)) ok = false;
        });
    // A file that exists but cannot be read is left alone rather than replaced without its
    // unknown contents.
    if (!readable || !ReplaceFileAtomically(file, profile.Serialize())) ok = false;
    return ok ? 0 : 1;
}

int NactiIni(TIni& ini) {
    return NactiIni(ini, ProgramFolder());
}

int UlozIni(const TIni& ini) {
    return UlozIni(ini, ProgramFolder());
}

std::int32_t DisplayTime(const TIni& ini, int kind) {
    switch (kind) {
    case 0:
        return ini.Obecne.CasNavigace;
    case 1:
        return ini.Hodiny.Cas;
    case 2:
        return ini.Teplota.Cas;
    case 3:
        return ini.MHD.Cas;
    case 4:
        return ini.Doprava.Cas;
    case 5:
        return ini.Televize.Cas;
    case 6:
        return ini.Marela.Cas;
    case 7:
        return ini.Albert.Cas;
    case 8:
        return ini.DomUcto.Cas;
    case 9:
        return ini.Text.Cas;
    default:
        return 0;
    }
}
