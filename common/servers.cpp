/*
 * Keeps the process-wide server settings. DefaultServers supplies the built-in values, and
 * ReadServers overrides them key by key. It parses the INI text into one map keyed by lower-cased
 * section and key, then uses Section objects to copy only present, valid values into the fields.
 * SetServers stores the result in a function-local static and passes the web timeouts to the
 * download code. LoadServers reads the fixed file in the program folder.
 */
#include "common/servers.h"

#include "common/cp1250.h"
#include "common/download.h"
#include "common/text_file.h"

#include <charconv>
#include <chrono>
#include <map>

// Built-in server addresses and logins. Servery.ini in the program folder overrides any of them.
TServery DefaultServers() {
    TServery s;
    TServeryWeb& w = s.Web;
    w.Portal = "http://www.marela.cz";
    w.PortalUzivatel = "rezide";
    w.PortalHeslo = "mhd123";
    w.CeskaTelevize = "https://www.ceskatelevize.cz";
    w.PrimaZoom = "https://zoom.iprima.cz";
    w.KinoSvet = "https://www.kinosvet.cz";
    w.NationalGeographic = "https://www.natgeotv.com";
    w.NationalGeographicPripona = "/o-poradu";
    w.Spektrum = "https://www.tv-spektrum.cz";
    w.SpektrumHome = "https://www.spektrumhome.cz";
    w.Letaky = "https://www.albert.cz";
    w.Porovnani = "https://nakup.itesco.cz";
    w.Predpoved = "https://www.in-pocasi.cz";
    w.CasPripojeni = 10;
    w.CasStahovani = 30;

    // Aggregate initialisation follows TServer's field order of server, port, user and password;
    // for the derived types the inner braces fill the base and the last value the type's own
    // field.
    s.Pocasi = {"meteo.marela.cz", 3306, "stanice", "teplo1"};
    s.Marela = {{"db.marela.cz", 3306, "marela_cz", "portal"}, "uzivat"};
    s.DomUcto = {"localhost", 3306, "root", "dum"};
    s.Aktualizace = {{"ftp.marela.cz", 21, "hlasovnik", "update"}, "/www/soft_update/hlasovnik/"};
    // Databaze is not set here and keeps its member defaults of 10 and 30 seconds.
    return s;
}

namespace {

// Only ASCII letters are lowered, so other bytes in section and key names pass unchanged and must
// match exactly.
std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// "section\nkey" (lower case) to value; the first occurrence of a key counts.
using IniValues = std::map<std::string, std::string>;

IniValues ParseIni(std::string_view text) {
    IniValues values;
    std::string section;
    std::size_t from = 0;
    // from may equal text.size(), so a text ending in CR LF yields one more empty line, which is
    // skipped; after the last line from becomes size + 2 and the loop stops.
    while (from <= text.size()) {
        std::size_t end = text.find("\r\n", from);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(from, end - from));
        from = end + 2;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // Without a closing bracket the rest of the line is the name; e.g. "[Web" gives
            // section "web".
            section = LowerAscii(Trim(
                line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1)));
            continue;
        }
        const std::size_t eq = line.find('=');
        // Key lines before the first section header are ignored, as are lines without '='.
        if (eq == std::string_view::npos || section.empty()) continue;
        std::string_view value = Trim(line.substr(eq + 1));
        // One pair of surrounding double quotes is removed, which lets a value keep its leading or
        // trailing blanks.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // emplace never overwrites an existing entry, which is what makes the earlier key win.
        values.emplace(section + '\n' + LowerAscii(Trim(line.substr(0, eq))), std::string(value));
    }
    return values;
}

// Applies the values found in one section to the fields named by its keys.
class Section {
public:
    // Holds only a reference to the map, so a Section must not outlive the IniValues it was built
    // from; in ReadServers both live within the call.
    Section(const IniValues& values, std::string_view name)
        : values_(values), name_(LowerAscii(name)) {}

    void text(std::string_view key, std::string& field) const {
        if (const std::string* v = find(key)) field = *v;
    }
    // A web address, without any trailing "/".
    void site(std::string_view key, std::string& field) const {
        if (const std::string* v = find(key)) {
            field = *v;
            while (!field.empty() && field.back() == '/') field.pop_back();
        }
    }
    // A positive whole number; anything else keeps the built-in value.
    void number(std::string_view key, int& field) const {
        const std::string* v = find(key);
        if (!v) return;
        int n = 0;
        const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
        // E.g. "15s", "0" and "-3" all fail this check, and a value too large for int makes
        // from_chars report an error; each leaves the field as it was.
        if (ec == std::errc() && end == v->data() + v->size() && n > 0) field = n;
    }

private:
    const std::string* find(std::string_view key) const {
        // The lookup key is the lower-cased section name, a newline and the lower-cased key, the
        // same form ParseIni stored.
        const auto it = values_.find(name_ + '\n' + LowerAscii(key));
        return it == values_.end() ? nullptr : &it->second;
    }
    const IniValues& values_;
    std::string name_;
};

void ApplyServer(const Section& section, TServer& server) {
    section.text("Server", server.Server);
    section.number("Port", server.Port);
    section.text("Uzivatel", server.Uzivatel);
    section.text("Heslo", server.Heslo);
}

TServery& Current() {
    static TServery servers = DefaultServers();
    return servers;
}

} // namespace

TServery ReadServers(const std::filesystem::path& iniFile) {
    TServery s = DefaultServers();
    TTextFile file = ReadTextFile(iniFile);
    // An unreadable file gives the built-in values without reporting any error.
    if (file.code != 0) return s;
    std::string text = std::move(file.text);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    // Values are Windows-1250; a file saved as UTF-8 by a Linux editor is understood as well.
    bool utf8 = false;
    // The converted text is used only when Utf8ToCp1250 sets the flag; otherwise the bytes stay as
    // read.
    std::string converted = Utf8ToCp1250(text, &utf8);
    if (utf8) text = std::move(converted);
    const IniValues values = ParseIni(text);

    const Section web(values, "Web");
    TServeryWeb& w = s.Web;
    web.site("Portal", w.Portal);
    web.text("PortalUzivatel", w.PortalUzivatel);
    web.text("PortalHeslo", w.PortalHeslo);
    web.site("CeskaTelevize", w.CeskaTelevize);
    web.site("PrimaZoom", w.PrimaZoom);
    web.site("KinoSvet", w.KinoSvet);
    web.site("NationalGeographic", w.NationalGeographic);
    web.text("NationalGeographicPripona", w.NationalGeographicPripona);
    web.site("Spektrum", w.Spektrum);
    web.site("SpektrumHome", w.SpektrumHome);
    web.site("Letaky", w.Letaky);
    web.site("Porovnani", w.Porovnani);
    web.site("Predpoved", w.Predpoved);
    web.number("CasPripojeni", w.CasPripojeni);
    web.number("CasStahovani", w.CasStahovani);

    // Each section is applied on its own, so a section missing from the file leaves every built-in
    // field of that server.
    ApplyServer(Section(values, "Pocasi"), s.Pocasi);
    const Section marela(values, "Marela");
    ApplyServer(marela, s.Marela);
    marela.text("Login", s.Marela.Login);
    ApplyServer(Section(values, "DomUcto"), s.DomUcto);
    const Section update(values, "Aktualizace");
    ApplyServer(update, s.Aktualizace);
    update.text("Adresar", s.Aktualizace.Adresar);
    const Section database(values, "Databaze");
    database.number("CasPripojeni", s.Databaze.CasPripojeni);
    database.number("CasOdpovedi", s.Databaze.CasOdpovedi);
    return s;
}

bool SourceNotSet(std::string_view address, std::string_view builtIn) {
    return address.empty() || address == builtIn;
}

bool SourceNotSet(const TServer& server, const TServer& builtIn) {
    // The server also counts as unset when its address was changed but its user name is empty.
    return SourceNotSet(server.Server, builtIn.Server) || server.Uzivatel.empty();
}

bool PortalNotSet(const TServeryWeb& web) {
    return SourceNotSet(web.Portal, DefaultServers().Web.Portal) || web.PortalUzivatel.empty();
}

const TServery& Servers() {
    return Current();
}

void SetServers(const TServery& servers) {
    Current() = servers;
    // The timeouts are forwarded as whole seconds on every call, so the download code follows the
    // last settings set.
    SetDownloadTimeouts(std::chrono::seconds(servers.Web.CasPripojeni),
                        std::chrono::seconds(servers.Web.CasStahovani));
}

void LoadServers(const std::filesystem::path& programFolder) {
    SetServers(ReadServers(programFolder / "Servery.ini"));
}
