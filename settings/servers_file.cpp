/*
 * Reads Servery.ini and saves the settings dialog's changes into it. VisitFields names every value
 * with its section and key and walks two records in step, so the comparison in ServeryRozdilne and
 * the writes in UlozServery cover the same fields. A save reads the file as it is now and edits
 * only the changed keys through TProfile. It then puts back the byte-order mark and the line ends
 * it read and replaces the file with owner-only permissions.
 */
#include "settings/servers_file.h"

#include "common/cp1250.h"
#include "common/text_file.h"
#include "settings/atomic_file.h"
#include "settings/profile.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Readable and writable by the owner alone.
constexpr int kPrivateMode = 0600;

// These four keys are in every server section; VisitFields adds one more key to Marela and one to
// Aktualizace.
void VisitServer(std::string_view section, TServer& a, const TServer& b, auto&& field) {
    field(section, "Server", a.Server, b.Server);
    field(section, "Port", a.Port, b.Port);
    field(section, "Uzivatel", a.Uzivatel, b.Uzivatel);
    field(section, "Heslo", a.Heslo, b.Heslo);
}

// Every value of the file with its section and key, in the order of the reader (servers.cpp):
// `field(section, key, a's value, b's value)`.
template <typename Field> void VisitFields(TServery& a, const TServery& b, Field&& field) {
    TServeryWeb& w = a.Web;
    const TServeryWeb& v = b.Web;
    field("Web", "Portal", w.Portal, v.Portal);
    field("Web", "PortalUzivatel", w.PortalUzivatel, v.PortalUzivatel);
    field("Web", "PortalHeslo", w.PortalHeslo, v.PortalHeslo);
    field("Web", "CeskaTelevize", w.CeskaTelevize, v.CeskaTelevize);
    field("Web", "PrimaZoom", w.PrimaZoom, v.PrimaZoom);
    field("Web", "KinoSvet", w.KinoSvet, v.KinoSvet);
    field("Web", "NationalGeographic", w.NationalGeographic, v.NationalGeographic);
    field("Web", "NationalGeographicPripona", w.NationalGeographicPripona,
          v.NationalGeographicPripona);
    field("Web", "Spektrum", w.Spektrum, v.Spektrum);
    field("Web", "SpektrumHome", w.SpektrumHome, v.SpektrumHome);
    field("Web", "Letaky", w.Letaky, v.Letaky);
    field("Web", "Porovnani", w.Porovnani, v.Porovnani);
    field("Web", "Predpoved", w.Predpoved, v.Predpoved);
    field("Web", "CasPripojeni", w.CasPripojeni, v.CasPripojeni);
    field("Web", "CasStahovani", w.CasStahovani, v.CasStahovani);
    VisitServer("Pocasi", a.Pocasi, b.Pocasi, field);
    VisitServer("Marela", a.Marela, b.Marela, field);
    field("Marela", "Login", a.Marela.Login, b.Marela.Login);
    VisitServer("DomUcto", a.DomUcto, b.DomUcto, field);
    VisitServer("Aktualizace", a.Aktualizace, b.Aktualizace, field);
    field("Aktualizace", "Adresar", a.Aktualizace.Adresar, b.Aktualizace.Adresar);
    // Databaze holds only the two timeouts and no server keys.
    field("Databaze", "CasPripojeni", a.Databaze.CasPripojeni, b.Databaze.CasPripojeni);
    field("Databaze", "CasOdpovedi", a.Databaze.CasOdpovedi, b.Databaze.CasOdpovedi);
}

bool HasHighBytes(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

} // namespace

// The values and the code come from two separate reads of the same file; the code's read uses the
// same size limit as a save.
TServeryNactene NactiServery(const fs::path& folder) {
    const fs::path file = folder / kServeryFileName;
    return {ReadServers(file), ReadRegularFile(file, kMaxSettingsFileBytes).code};
}

bool ServeryRozdilne(const TServery& a, const TServery& b) {
    TServery copy = a;
    bool differ = false;
    // `a` is copied because VisitFields takes its first record non-const. Every field is compared,
    // with no early stop.
    VisitFields(copy, b, [&](auto, auto, const auto& x, const auto& y) { differ |= x != y; });
    return differ;
}

int UlozServery(const TServery& pred, const TServery& po, const fs::path& folder,
                TIniChyba* chyba) {
    if (!ServeryRozdilne(pred, po)) return 0;
    const fs::path file = folder / kServeryFileName;
    const auto fail = [&](int cteni, int zapis) {
        if (chyba) *chyba = {file, cteni, zapis};
        return 1;
    };
    RemoveLeftoverCopies(folder, {kServeryFileName});

    // The file as it is now: what someone wrote since the dialog read it stays.
    TFileBytes read = ReadRegularFile(file, kMaxSettingsFileBytes);
    // A missing file (1) is saved from empty bytes, which makes a new one. Codes 2 to 4 stop
    // before any write, so a partly read file is never replaced.
    if (read.code != 0 && read.code != 1) return fail(read.code, 0);
    std::string_view bytes = read.bytes;
    const bool byteOrderMark = bytes.starts_with(kByteOrderMark);
    if (byteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    // Pure ASCII and valid UTF-8 both count as UTF-8. Only a byte at or above 0x80 that breaks
    // UTF-8 makes the file Windows-1250.
    const bool windows1250 = HasHighBytes(bytes) && !IsValidUtf8(bytes);
    TProfile profile = TProfile::Parse(bytes);

    TServery after = po;
    VisitFields(
        after, pred,
        [&](std::string_view section, std::string_view key, const auto& value, const auto& before) {
            // Unchanged fields leave their lines as the file has them, including values someone
            // else wrote after the dialog read the file.
            if (value == before) return;
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, int>)
                profile.WriteInteger(section, key, value);
            else
                profile.WriteString(section, key, windows1250 ? value : Cp1250ToUtf8(value));
        });

    // Parse saw the bytes after the mark, so the mark goes back in front of the serialized text.
    std::string text(byteOrderMark ? kByteOrderMark : std::string_view());
    text += profile.Serialize(TProfile::LineEnds::AsRead);
    if (const int error = ReplaceFileAtomically(file, text, kPrivateMode); error != 0)
        return fail(0, error);
    return 0;
}
