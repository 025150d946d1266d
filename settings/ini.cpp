#include "settings/ini.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/text_file.h"
#include "settings/atomic_file.h"
#include "settings/list_file.h"
#include "settings/profile.h"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <type_traits>

TIni Ini;

namespace {

namespace fs = std::filesystem;

// Section and key names as the file holds them (Windows-1250).
constexpr std::string_view kObecne = "Obecné"_cz;
constexpr std::string_view kCas = "Čas"_cz;

// The INI file's read: its code (TFileBytes) and, read whole, its contents.
struct ProfileRead {
    int code = 0;
    TProfile profile;
};

ProfileRead LoadProfile(const fs::path& file) {
    TTextFile read = ReadTextFile(file);
    if (read.code != 0) return {read.code, TProfile()}; // a part of the file is no profile
    return {0, TProfile::Parse(SettingsText(std::move(read.text)))};
}

bool ReadWhole(int code) {
    return code == 0 || code == 1; // a missing file is read whole: it holds nothing
}

// One pass over every field in file order: `key` for the INI values and `list` for the list
// files, so loading and saving cannot drift apart. `base` is the same record, or another one
// whose fields go along with those of `ini` (what the files held).
template <typename Record, typename Base, typename KeyFn, typename ListFn>
void VisitFields(Record& ini, Base& base, KeyFn&& key, ListFn&& list) {
    key(kObecne, "Čas navigace"_cz, ini.Obecne.CasNavigace, base.Obecne.CasNavigace);
    key(kObecne, "Čas chyby"_cz, ini.Obecne.CasChyby, base.Obecne.CasChyby);
    key(kObecne, "Při mluvení zesílit"_cz, ini.Obecne.Zesilit, base.Obecne.Zesilit);
    key(kObecne, "Asynchronní zvuk"_cz, ini.Obecne.Asynchro, base.Obecne.Asynchro);
    key(kObecne, "Wavy", ini.Obecne.Wavy, base.Obecne.Wavy);
    key(kObecne, "Číst volný text nahlas"_cz, ini.Obecne.CistText, base.Obecne.CistText);
    key("Hodiny", kCas, ini.Hodiny.Cas, base.Hodiny.Cas);
    key("Teplota", kCas, ini.Teplota.Cas, base.Teplota.Cas);
    key("MHD", kCas, ini.MHD.Cas, base.MHD.Cas);
    key("MHD", "Zastávka"_cz, ini.MHD.Zastavka, base.MHD.Zastavka);
    list(kMhdFileName, ini.MHD.SmerMesto, base.MHD.SmerMesto);
    key("Doprava", kCas, ini.Doprava.Cas, base.Doprava.Cas);
    key("Doprava", "Vozidlo", ini.Doprava.Vozidla, base.Doprava.Vozidla);
    list(kDopravaFileName, ini.Doprava.Destinace, base.Doprava.Destinace);
    key("Televize", kCas, ini.Televize.Cas, base.Televize.Cas);
    list(kVesmirFileName, ini.Televize.Vesmir, base.Televize.Vesmir);
    key("Marela", kCas, ini.Marela.Cas, base.Marela.Cas);
    key("Albert", kCas, ini.Albert.Cas, base.Albert.Cas);
    key("Albert", "Market", ini.Albert.Market, base.Albert.Market);
    list(kAlbertHlidatFileName, ini.Albert.Hlidat, base.Albert.Hlidat);
    list(kAlbertKapitolyFileName, ini.Albert.VynechaneKapitoly, base.Albert.VynechaneKapitoly);
    key("Domácí účetnictví"_cz, kCas, ini.DomUcto.Cas, base.DomUcto.Cas);
    key("Text", kCas, ini.Text.Cas, base.Text.Cas);
}

const std::vector<std::string>& SettingsFileNames() {
    static const std::vector<std::string> names{kIniFileName,          kMhdFileName,
                                                kDopravaFileName,      kVesmirFileName,
                                                kAlbertHlidatFileName, kAlbertKapitolyFileName};
    return names;
}

// The code of the load that could not read the file whole, or 0.
int LoadFailure(const TIniPuvod& puvod, const fs::path& file) {
    for (const TIniChyba& chyba : puvod.Necitelne)
        if (chyba.Soubor == file) return chyba.Cteni;
    return 0;
}

// "Soubor „<path>“ ", the start of a sentence about the file.
std::string NamedFile(const fs::path& file) {
    return std::string("Soubor „"_cz) + Utf8ToCp1250(file.string()) + std::string("“ "_cz);
}

// Why a file could not be read whole, after "Soubor „name“ ".
std::string ReadErrorText(int code) {
    switch (code) {
    case 3:
        return std::string("nešel přečíst celý (chyba čtení)"_cz);
    case 4:
        return std::string("je větší než "_cz) +
               std::to_string(kMaxSettingsFileBytes / (1024 * 1024)) + " MB";
    default:
        return std::string("nelze otevřít, nebo to není obyčejný soubor"_cz);
    }
}

// Why a write failed, in Czech.
std::string WriteErrorText(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return std::string("přístup odepřen"_cz);
    case EROFS:
        return std::string("disk je jen pro čtení"_cz);
    case ENOSPC:
    case EDQUOT:
        return std::string("na disku není místo"_cz);
    case EFBIG:
        return std::string("soubor by byl příliš velký"_cz);
    case ENOENT:
    case ENOTDIR:
        return std::string("složka neexistuje"_cz);
    case EISDIR:
        return std::string("na jeho místě je složka"_cz);
    case EINVAL:
        return std::string("není to obyčejný soubor"_cz);
    default:
        return std::string("chyba systému č. "_cz) + std::to_string(error);
    }
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

} // namespace

int NactiIni(TIni& ini, const fs::path& folder) {
    RemoveLeftoverCopies(folder, SettingsFileNames());
    ini = TIni(); // every field starts at its default, the value a missing key gives
    std::vector<TIniChyba> unreadable;
    auto remember = [&](const fs::path& file, int code) {
        if (!ReadWhole(code)) unreadable.push_back({file, code, 0});
    };
    const fs::path iniFile = folder / kIniFileName;
    const ProfileRead read = LoadProfile(iniFile);
    remember(iniFile, read.code);
    VisitFields(
        ini, ini,
        [&](std::string_view section, std::string_view key, auto& field, auto&) {
            using Field = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, bool>)
                field = read.profile.ReadBool(section, key, field);
            else if constexpr (std::is_same_v<Field, std::string>)
                field = read.profile.ReadString(section, key, field);
            else
                field = read.profile.ReadInteger(section, key, field);
        },
        [&](const char* name, TIniSeznam& items, TIniSeznam&) {
            remember(folder / name, ReadListFile(folder / name, items));
        });
    // Said once, at the start: the window goes on with the defaults.
    for (const TIniChyba& chyba : unreadable) {
        std::string notice = NamedFile(chyba.Soubor) + ReadErrorText(chyba.Cteni);
        notice += ": program ho nenačetl a nepřepíše, platí výchozí hodnoty."_cz;
        std::fprintf(stderr, "Hlasovnik: %s\n", Cp1250ToUtf8(notice).c_str());
    }
    ini.Puvod.Soubory = static_cast<const TIniHodnoty&>(ini);
    ini.Puvod.Necitelne = std::move(unreadable);
    return ini.Puvod.Necitelne.empty() ? 0 : 1;
}

int UlozIni(const TIni& ini, const fs::path& folder, std::vector<TIniChyba>* chyby) {
    // What the files held as far as this record knows; a record never loaded writes everything.
    TIniPuvod& puvod = ini.Puvod;
    const bool loaded = puvod.Soubory.has_value();
    const TIniHodnoty before = loaded ? *puvod.Soubory : TIniHodnoty();
    TIniHodnoty after = before; // what the files hold once this save is over
    std::vector<TIniChyba> failed;

    // The INI file as it is now: what another instance or a person wrote since our load stays,
    // and the keys this record changed replace theirs. A file missing now gets every key.
    const fs::path iniFile = folder / kIniFileName;
    ProfileRead current = LoadProfile(iniFile);
    const bool writeAllKeys = !loaded || current.code == 1;
    // A file is written when a value in it changed, or made when it is missing; only a change
    // that could not be saved is a failure (a missing file that cannot be made loses nothing).
    bool keysWritten = false, keysChanged = !loaded;
    VisitFields(
        ini, after,
        [&](std::string_view section, std::string_view key, const auto& field, auto& was) {
            using Field = std::remove_cvref_t<decltype(field)>;
            const bool changed = !(field == was);
            if (!writeAllKeys && !changed) return;
            keysWritten = true;
            keysChanged = keysChanged || changed;
            was = field;
            if constexpr (std::is_same_v<Field, bool>)
                current.profile.WriteBool(section, key, field);
            else if constexpr (std::is_same_v<Field, std::string>)
                current.profile.WriteString(section, key, field);
            else
                current.profile.WriteInteger(section, key, field);
        },
        [&](const char* name, const TIniSeznam& items, TIniSeznam& was) {
            const fs::path file = folder / name;
            const bool changed = !loaded || items != was;
            if (!changed && Exists(file)) return;
            // A file this record could not read whole is never replaced by the part it holds.
            if (const int code = LoadFailure(puvod, file); code != 0) {
                if (changed) failed.push_back({file, code, 0});
                return;
            }
            if (const int error = WriteListFile(file, items); error == 0)
                was = items;
            else if (changed)
                failed.push_back({file, 0, error});
        });

    if (keysWritten) {
        int error = 0;
        // A file that exists but cannot be read whole is left alone rather than replaced
        // without its unknown contents.
        if (!ReadWhole(current.code))
            error = -1;
        else
            error = ReplaceFileAtomically(iniFile, current.profile.Serialize());
        if (error != 0) {
            if (keysChanged)
                failed.push_back({iniFile, error < 0 ? current.code : 0, error < 0 ? 0 : error});
            // The keys keep what the file held, so the next save tries them again.
            VisitFields(
                after, before, [](auto, auto, auto& field, const auto& was) { field = was; },
                [](auto, auto&, const auto&) {});
        }
    }
    puvod.Soubory = after;
    const bool ok = failed.empty();
    if (chyby) *chyby = std::move(failed);
    return ok ? 0 : 1;
}

std::string PopisChyb(const std::vector<TIniChyba>& chyby) {
    std::string text;
    for (const TIniChyba& chyba : chyby) {
        if (!text.empty()) text += "\r";
        text += NamedFile(chyba.Soubor);
        if (chyba.Zapis != 0) {
            text += "nelze zapsat: "_cz;
            text += WriteErrorText(chyba.Zapis);
            text += '.';
        } else {
            text += ReadErrorText(chyba.Cteni);
            text += ", a proto ho program nepřepíše."_cz;
        }
    }
    return text;
}

int NactiIni(TIni& ini) {
    return NactiIni(ini, ProgramFolder());
}

int UlozIni(const TIni& ini) {
    return UlozIni(ini, ProgramFolder());
}
