/*
 * The program-side half of an update. TestAktualizace connects by FTP, reads the server's
 * update.ini, made of NAME=DATE lines, and keeps in Soubory every listed file whose date is newer
 * than the local copy's. Aktualizace needs that result and the login data TestAktualizace stored;
 * with an empty Soubory it does nothing. It backs up the current files into "_Old_…" and downloads
 * each file into "_New_…" under its staged name from NazevKPredani, checking each one with Podpis
 * when a key is set. It then moves the staged files into the program folder and starts update.dat
 * with --pid and the program's path and parameters. Copy errors go to a callback set through
 * NastavitOknoChybyKopirovani.
 */
#include "update/aktualizace.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/datetime.h"
#include "common/paths.h"
#include "common/string_routines.h"
#include "platform/process.h"
#include "update/soubory.h"

namespace fs = std::filesystem;

namespace {

// Uses symlink_status, so a dangling link counts as existing; a status error counts as absent.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// "_Old_2026-03-07", or "_Old_2026-03-07_0", "_1", … when that is taken.
std::string UniqueFolderName(const std::string& prefix, const std::string& date) {
    // Tries suffixes _0, _1 and so on in order, and checks only inside ProgramFolder().
    std::string name = prefix + date;
    for (int n = 0; Exists(ProgramFolder() / name); ++n)
        name = prefix + date + "_" + std::to_string(n);
    return name;
}

// Changes ASCII letters only.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void ProcessWindowEvents() {
    // Without a QCoreApplication this does nothing, so the code also runs without a Qt application
    // object.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// One function-local callback shared by every caller; it stays empty until
// NastavitOknoChybyKopirovani sets it.
std::function<void(const QString&)>& OknoChybyKopirovani() {
    static std::function<void(const QString&)> okno;
    return okno;
}

// Staging folders left by an update that never finished (killed, power lost): nothing points at
// them, so they go. The backups ("_Old_…") stay.
void SmazatStareStazeni(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> stale;
    // Paths are collected first and deleted afterwards, so nothing is removed while the folder is
    // still being iterated.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().native().starts_with("_New_") && it->is_directory(ec))
            stale.push_back(it->path());
    for (const fs::path& path : stale) SmazatAdresar(path);
}

} // namespace

// Also affects TPredaniAktualizace objects made earlier, because their ChybaKopirovani looks the
// callback up on every call.
void NastavitOknoChybyKopirovani(std::function<void(const QString&)> okno) {
    OknoChybyKopirovani() = std::move(okno);
}

TPredaniAktualizace VychoziPredani() {
    TPredaniAktualizace p;
    std::error_code ec;
    // On error the path stays empty. Arguments start at index 1, leaving out the program's own
    // name.
    p.Program = fs::read_symlink("/proc/self/exe", ec);
    if (QCoreApplication::instance()) {
        const QStringList arguments = QCoreApplication::arguments();
        for (qsizetype i = 1; i < arguments.size(); ++i)
            p.Parametry.push_back(arguments[i].toStdString());
    }
    p.ChybaKopirovani = [](const QString& text) {
        if (const auto& okno = OknoChybyKopirovani()) okno(text);
    };
    // At once: no window handling and no settings saved after the hand-over.
    p.Ukoncit = [] { ::_exit(0); };
    return p;
}

// Examples: a name equal to `program` gets ".ex_" appended; "lib.so.1" becomes "lib.so.1.dl_";
// "update.ini" and "update.dat" stay unchanged and so are never staged. Only the extension
// comparison ignores letter case; the comparison with `program` is exact.
std::string NazevKPredani(const std::string& name, const std::string& program) {
    const std::string extension = Lower(FileExtensionNoDot(name));
    if (extension == "exe") return ChangeExtension(name, "ex_");
    if (extension == "dll") return ChangeExtension(name, "dl_");
    if (name == program) return name + ".ex_";
    if (name.ends_with(".so") || name.find(".so.") != std::string::npos) return name + ".dl_";
    return name;
}

int PrecistManifest(std::string_view text, std::vector<TPolozkaManifestu>& polozky) {
    polozky.clear();
    TPoleString lines;
    // Lines are split only at CRLF: each "\r\n" becomes the one-byte separator \x01 that
    // SeznamToPole splits on. Zero pieces returns -5.
    if (SeznamToPole(ReplaceAll(text, "\r\n", "\x01"), "\x01", lines) == 0) return -5;
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        // Each line is split at its first '=' ("a.exe=D" gives "a.exe" and "D"). Lines without '='
        // are skipped, and duplicates are kept.
        if (eq != std::string::npos) polozky.push_back({line.substr(0, eq), line.substr(eq + 1)});
    }
    return polozky.empty() ? -6 : 0;
}

TAktualizaceSoftware::TAktualizaceSoftware() : Predani(VychoziPredani()) {}

// Logs the text, closes the log and disconnects only when `odpojit` is set, because the connection
// is missing before Init succeeds; returns `code` unchanged.
int TAktualizaceSoftware::ChybaTestu(int code, std::string_view text, bool odpojit) {
    Log.ZapsatDoLogu(std::string("Test aktualizace: chyba: "_cz) + std::string(text));
    Log.UzavritLog();
    if (odpojit) FTP.Odpojit();
    return code;
}

int TAktualizaceSoftware::TestAktualizace(const std::string& host, const std::string& user,
                                          const std::string& folder, const std::string& password,
                                          int port) {
    // Clearing first means a failed test leaves no login data for Aktualizace; the data is stored
    // only after FTP.Init succeeds.
    Server.clear();
    Uzivatel.clear();
    Heslo.clear();
    Adresar.clear();
    Soubory.clear();
    Log.OtevritLog(&FTP, this);
    Log.ZapsatDoLogu("Spuštěn test aktualizace"_cz);

    const int h = FTP.Init(host, user, folder, password, false, nullptr, port);
    // Codes are offset by step: an Init result of 3 returns -103, and a listing result of 3
    // returns -203.
    if (h != 0) return ChybaTestu(-h - 100, "FTP.Init", false);
    Server = host;
    Uzivatel = user;
    Heslo = password;
    Adresar = folder;
    Port = port;

    TFTP_SeznamSouboru listing;
    const int l = FTP.SeznamSouboru(&listing);
    if (l != 0) return ChybaTestu(-l - 200, "FTP.SeznamSouboru", true);
    Podpis.Zapamatovat(listing);
    // Exact, case-sensitive lookup by name; the returned pointer is valid only while `listing`
    // lives, which is this call.
    const auto listed = [&](std::string_view name) -> const TFTP_InfoSoubor* {
        const auto it = std::find_if(listing.begin(), listing.end(),
                                     [&](const TFTP_InfoSoubor& f) { return f.Jmeno == name; });
        return it == listing.end() ? nullptr : &*it;
    };
    const TFTP_InfoSoubor* manifest = listed("update.ini");
    if (!manifest) return ChybaTestu(-1, "na serveru chybí update.ini"_cz, true);
    const TFTP_InfoSoubor* updater = listed("update.dat");
    if (!updater) return ChybaTestu(-2, "na serveru chybí update.dat"_cz, true);

    const fs::path manifestFile = ProgramFolder() / "update.ini";
    // A non-zero result from FromFTP means the download failed.
    if (FTP.FromFTP("update.ini", manifestFile, manifest->Velikost))
        return ChybaTestu(-3, "FTP.FromFTP(update.ini,update.ini)", true);
    std::string text;
    if (PrecistTextZeSouboru(manifestFile, text) != 0)
        return ChybaTestu(-4, "FTP.PrecistTextZeSouboru(update.ini)", true);

    std::vector<TPolozkaManifestu> polozky;
    const int m = PrecistManifest(text, polozky);
    if (m == -5) return ChybaTestu(-5, "SeznamToPole(Txt)", true);
    if (m == -6) return ChybaTestu(-6, "pos(\"=\",Pole[i])=0", true);
    for (TPolozkaManifestu& polozka : polozky) {
        TTAktualizaceSoftware_Soubor entry;
        entry.JmenoSouboru = std::move(polozka.Jmeno);
        entry.DatumNovy = std::move(polozka.Datum);
        const TFTP_InfoSoubor* onServer = listed(entry.JmenoSouboru);
        entry.VelikostNova = onServer ? onServer->Velikost : 0;
        const fs::path local = ProgramFolder() / entry.JmenoSouboru;
        entry.DatumStary = DatumSouboru(local);
        // A negative size read for the local file is stored as 0.
        entry.VelikostStara = std::max<std::int64_t>(FileSizeOf(local), 0);
        // Only a file the server folder holds, and only when the manifest's date is newer.
        if (onServer && entry.DatumNovy > entry.DatumStary) Soubory.push_back(std::move(entry));
    }
    if (Soubory.empty()) {
        Log.ZapsatDoLogu("Ukončen test aktualizace: žádná nová aktualizace"_cz);
        Log.UzavritLog();
        FTP.Odpojit();
        return 0;
    }
    Log.ZapsatDoLogu(std::string("Ukončen test aktualizace: nalezena nová aktualizace... Počet "
                                 "souborů: "_cz) +
                     std::to_string(Soubory.size()));
    for (std::size_t k = 0; k < Soubory.size(); ++k)
        Log.ZapsatDoLogu("     Soubor " + std::to_string(k + 1) + ": " + Soubory[k].JmenoSouboru);
    Log.UzavritLog();
    FTP.Odpojit();

    // When update.dat is missing locally and not in the manifest, it is added so that it gets
    // downloaded. The count logged above does not include it, but the returned count does.
    const bool listedUpdater =
        std::any_of(Soubory.begin(), Soubory.end(), [](const TTAktualizaceSoftware_Soubor& s) {
            return s.JmenoSouboru == "update.dat";
        });
    if (!Exists(ProgramFolder() / "update.dat") && !listedUpdater)
        Soubory.push_back(
            {"update.dat", "0000-00-00", DateToSqlText(Today()), 0, updater->Velikost});
    return static_cast<int>(Soubory.size());
}

std::string TAktualizaceSoftware::SeznamAktualizaci() const {
    std::string text;
    // Each entry ends with "\r", so the text shows one entry per line in a message window.
    for (const TTAktualizaceSoftware_Soubor& s : Soubory)
        text += s.JmenoSouboru + " -> " + "date new: " + s.DatumNovy + "; " +
                "date old: " + s.DatumStary + "; " +
                "size new: " + FormatByteSize(s.VelikostNova, 3) + "; " +
                "size old: " + FormatByteSize(s.VelikostStara, 3) + "\r";
    return text;
}

int TAktualizaceSoftware::Aktualizace(TFTP_Prubeh* cizi, bool sOknem) {
    // Relies on TestAktualizace having filled Soubory and the login fields.
    if (Soubory.empty()) return kAktualizaceNic;
    const fs::path folder = ProgramFolder();
    // Writes the last log line, closes the log, disconnects and returns `code`; callers also
    // remove the folders they created.
    const auto fail = [&](int code, const std::string& line) {
        Log.ZapsatDoLogu(line);
        Log.UzavritLog();
        FTP.Odpojit();
        return code;
    };

    Log.OtevritLog(&FTP, this);
    Log.ZapsatDoLogu("Spuštěna aktualizace"_cz);
    const int a = FTP.Init(Server, Uzivatel, Adresar, Heslo, sOknem, cizi, Port);
    // Error codes are offset by step: Init 100, the backup folder 200, the staging folder 300.
    if (a != 0) return fail(a + 100, "Aktualizace: chyba: FTP.Init");

    const std::string date = DateToSqlText(Today());
    const std::string backup = UniqueFolderName("_Old_", date);
    if (const int d = VytvoritAdresar(folder / backup); d != 0)
        return fail(d + 200, "Aktualizace: chyba: VytvoritAdresar(" + backup + ")");
    // Only files that exist locally are backed up. If one copy fails, the whole backup folder is
    // removed.
    for (const TTAktualizaceSoftware_Soubor& s : Soubory) {
        const fs::path source = folder / s.JmenoSouboru;
        if (!Exists(source)) continue;
        const fs::path target = folder / backup / s.JmenoSouboru;
        std::error_code ec;
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            SmazatAdresar(folder / backup);
            return fail(kAktualizaceZaloha, "Aktualizace: chyba: Windows.CopyFile(" +
                                                Utf8ToCp1250(source.native()) + "," +
                                                Utf8ToCp1250(target.native()) + ")");
        }
    }

    // Stale staging folders are removed before this run's own folder is created, so that folder is
    // not affected.
    SmazatStareStazeni(folder);
    const std::string staging = UniqueFolderName("_New_", date);
    if (const int f = VytvoritAdresar(folder / staging); f != 0) {
        const int code = fail(f + 300, "Aktualizace: chyba: VytvoritAdresar(" + staging + ")");
        SmazatAdresar(folder / backup);
        return code;
    }
    // With the key update.pub, nothing goes on without the checked list of the update's files.
    const auto refuse = [&] {
        const int code = fail(kAktualizacePodpis, std::string("Aktualizace: chyba: podpis: "_cz) +
                                                      Podpis.Odmitnuti().text);
        SmazatAdresar(folder / backup);
        SmazatAdresar(folder / staging);
        return code;
    };
    // Podpis.Zacit decides whether the signed path is taken. When it is, the signed list has to
    // download and verify before any file is fetched.
    if (Podpis.Zacit(folder)) {
        if (Podpis.StahnoutSeznam(FTP, folder / staging) != 0) return refuse();
        Log.ZapsatDoLogu(
            std::string("Aktualizace: OK: podpis update.sha256.sig ověřen klíčem "_cz) +
            Podpis.Klic().fingerprint());
    }
    const std::string program = Predani.Program.filename().native();
    for (const TTAktualizaceSoftware_Soubor& s : Soubory) {
        const std::string target = staging + "/" + NazevKPredani(s.JmenoSouboru, program);
        const std::string call = "FTP.FromFTP(" + s.JmenoSouboru + "," + target + "," +
                                 std::to_string(s.VelikostNova) + ")";
        if (FTP.FromFTP(s.JmenoSouboru, folder / target, s.VelikostNova)) {
            const int code = fail(kAktualizaceStazeni, "Aktualizace: chyba: " + call);
            SmazatAdresar(folder / backup);
            SmazatAdresar(folder / staging);
            return code;
        }
        Log.ZapsatDoLogu("Aktualizace: OK: " + call);
        // Each file is checked right after its download; the first mismatch stops the update
        // before the next file.
        if (Podpis.Zapnuto() && Podpis.OveritSoubor(s.JmenoSouboru, folder / target) != 0)
            return refuse();
    }
    // From here on Soubory holds the staged names, and the move loop below places files under
    // those names.
    for (TTAktualizaceSoftware_Soubor& s : Soubory)
        s.JmenoSouboru = NazevKPredani(s.JmenoSouboru, program);
    Log.ZapsatDoLogu("Ukončena aktualizace: Download souborů proběhl úspěšně..."_cz);
    Log.UzavritLog();
    FTP.Odpojit();

    // update.dat checks the staged files once more against the list it finds here.
    if (const std::string refused =
            Podpis.Zapnuto() ? Podpis.PredatSeznam(folder / staging, folder) : std::string();
        !refused.empty()) {
        if (Predani.ChybaKopirovani)
            Predani.ChybaKopirovani(
                "Error\rFrom: " + QString::fromStdString((folder / staging / refused).native()) +
                "\rTo: " + QString::fromStdString((folder / refused).native()));
        SmazatAdresar(folder / staging);
        return kAktualizaceKopie;
    }
    // Moves each staged file into the program folder under its staged name ("….ex_"), so the
    // running files stay untouched until update.dat replaces them. The pause and event processing
    // keep the window responsive.
    for (const TTAktualizaceSoftware_Soubor& s : Soubory) {
        ProcessWindowEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const fs::path source = folder / staging / s.JmenoSouboru;
        const fs::path target = folder / s.JmenoSouboru;
        // Only update.dat and ".ex_" files are made executable; ".dl_" files are not.
        const bool executable =
            s.JmenoSouboru == "update.dat" || FileExtensionNoDot(s.JmenoSouboru) == "ex_";
        // Stops at the first failure; files already moved stay in the program folder as staged
        // files.
        if (!NahraditSouborAtomicky(source, target, executable)) {
            if (Predani.ChybaKopirovani)
                Predani.ChybaKopirovani("Error\rFrom: " + QString::fromStdString(source.native()) +
                                        "\rTo: " + QString::fromStdString(target.native()));
            SmazatAdresar(folder / staging);
            return kAktualizaceKopie;
        }
    }
    SmazatAdresar(folder / staging);

    const fs::path updater = folder / "update.dat";
    // Without update.dat nothing replaces the staged files; they wait in the folder.
    if (!Exists(updater)) return kAktualizaceBezUpdateDat;
    // The argument form is the updater's command line: this process's pid, so the updater waits
    // for it to end, then the program path and its parameters.
    std::vector<std::string> arguments = {"--pid=" + std::to_string(::getpid()),
                                          Predani.Program.native()};
    arguments.insert(arguments.end(), Predani.Parametry.begin(), Predani.Parametry.end());
    ProcessWindowEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!RunProgram(updater, arguments, true)) return kAktualizaceNespusteno;
    // With the default Predani this ends the process at once; the return below is reached only
    // with another Ukoncit.
    if (Predani.Ukoncit) Predani.Ukoncit();
    return kAktualizaceNic;
}
