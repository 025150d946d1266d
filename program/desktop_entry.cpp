/*
 * Builds the text of a Desktop Entry file for the program, with one desktop action per kind whose
 * keyword yields an identifier, and writes it to or removes it from the user's applications
 * folder. RunDesktopEntryOption is the command-line way in: it recognises the two options, calls
 * InstallDesktopEntry or RemoveDesktopEntry, and turns the result into a Czech message and an exit
 * code. EntryValue escapes any value for the file, and DesktopExecArgument quotes a single
 * argument for the Exec key before that escaping.
 */
#include "program/desktop_entry.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "common/cp1250.h"

namespace fs = std::filesystem;

namespace {

// The action names: what the kind shows, as a user looks for it in a menu. A kind without a name
// here is offered under its title from the table.
struct ActionName {
    InfoKind kind;
    const char* name;
};
// Searched in order by ActionNameOf; the first entry for a kind wins.
constexpr ActionName kActionNames[] = {
    {ikHodiny, "Hodiny"},
    {ikTeplota, "Teplota a počasí"},
    {ikMHD, "Odjezdy MHD"},
    {ikDoprava, "Dopravní spojení"},
    {ikTelevize, "Televizní program"},
    {ikMarela, "Marela – přístupy"},
    {ikAlbert, "Albert – akční slevy"},
    {ikDomUcto, "Domácí účetnictví"},
};

std::string ActionNameOf(const KindEntry& entry) {
    for (const ActionName& a : kActionNames)
        if (a.kind == entry.kind) return a.name;
    // The table's titles are CP1250, while the entry file is UTF-8.
    return Cp1250ToUtf8(entry.title);
}

// An action's identifier: the keyword's letters, digits and dashes.
std::string ActionId(std::string_view keyword) {
    // Example: "mhd_praha" gives "mhdpraha"; a keyword with none of these characters gives an
    // empty identifier, and DesktopEntryText skips that kind.
    std::string id;
    for (const char c : keyword)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
            id += c;
    return id;
}

// A value of the entry: backslashes, line ends and tabs escaped.
std::string EntryValue(std::string_view text) {
    // Only these four characters are escaped; every other byte, non-ASCII included, is copied as
    // it is.
    std::string value;
    for (const char c : text) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\t')
            value += "\\t";
        else if (c == '\r')
            value += "\\r";
        else
            value += c;
    }
    return value;
}

bool CanHoldPath(const std::string& path) {
    // A path that is not valid UTF-8 does not survive the decode and encode unchanged, so the
    // comparison rejects it along with any path containing '%'.
    return path.find('%') == std::string::npos &&
           QString::fromUtf8(path).toUtf8().toStdString() == path;
}

} // namespace

std::string DesktopExecArgument(std::string_view argument) {
    // The characters after which an argument must be quoted; inside the quotes ", `, $ and \ take
    // a backslash, and % is doubled everywhere (it starts a field code).
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    // An empty argument is quoted too, so that it stays one argument as "".
    const bool quoted = argument.empty() || argument.find_first_of(kReserved) != std::string::npos;
    std::string out;
    if (quoted) out += '"';
    for (const char c : argument) {
        if (c == '%') {
            out += "%%";
            continue;
        }
        // Example: a$b contains a reserved character, so it becomes "a\$b" with the quotes around
        // it.
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
    }
    if (quoted) out += '"';
    // EntryValue doubles each backslash added above, so a$b ends in the file as "a\\$b": a reader
    // first undoes the value escapes, then the quoting.
    return EntryValue(out);
}

std::string DesktopEntryText(KindTable kinds, const fs::path& program, const fs::path& icon) {
    // The program path is quoted once and reused in the main Exec and in each action's Exec.
    const std::string exec = DesktopExecArgument(program.string());
    std::string actions;
    std::string sections;
    for (const KindEntry& entry : kinds) {
        const std::string id = ActionId(entry.keyword);
        if (id.empty()) continue;
        // Each identifier ends with ';', as the Actions list expects.
        actions += id + ';';
        sections += "\n[Desktop Action " + id + "]\n";
        sections += "Name=" + EntryValue(ActionNameOf(entry)) + '\n';
        // The keyword goes to the program as one argument, quoted when it needs it.
        sections += "Exec=" + exec + ' ' + DesktopExecArgument(entry.keyword) + '\n';
    }
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Hlasovnik\n"
                       "GenericName=Information display\n"
                       "GenericName[cs]=Informační displej\n"
                       "Comment=Shows and speaks the time, departures, weather and more\n"
                       "Comment[cs]=Zobrazí a nahlas řekne čas, odjezdy, počasí a další\n";
    text += "Exec=" + exec + '\n';
    text += "Icon=" + EntryValue(icon.string()) + '\n';
    text += "Terminal=false\n"
            "Categories=Utility;\n"
            "StartupNotify=false\n"
            // The class of the program's windows (Qt gives the application name), by which a
            // dock joins them to the entry.
            "StartupWMClass=Hlasovnik\n";
    // Without any kind that has an identifier there is neither an Actions key nor any action
    // section.
    if (!actions.empty()) text += "Actions=" + actions + '\n';
    return text + sections;
}

fs::path DesktopEntryFile() {
    fs::path data;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME is used; otherwise HOME/.local/share; with neither, the empty
    // path becomes deNoDataFolder.
    const char* home = std::getenv("HOME");
    // A relative $XDG_DATA_HOME is invalid and ignored.
    if (xdg != nullptr && *xdg == '/')
        data = xdg;
    else if (home != nullptr && *home != '\0')
        data = fs::path(home) / ".local" / "share";
    else
        return {};
    return data / "applications" / kDesktopEntryName;
}

DesktopEntryResult InstallDesktopEntry(KindTable kinds, const fs::path& program) {
    const fs::path file = DesktopEntryFile();
    if (file.empty()) return deNoDataFolder;
    // Checked before anything is written, so an unusable path leaves any existing entry as it is.
    if (!CanHoldPath(program.string())) return deUnsupportedPath;
    const std::string text =
        DesktopEntryText(kinds, program, program.parent_path() / "hlasovnik.svg");

    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error) return deNotWritten;
    // Written beside and renamed over, so a desktop that watches the folder never reads half.
    fs::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        // The stream state after close catches a failed open as well as a failed write.
        if (!out) {
            fs::remove(part, error);
            return deNotWritten;
        }
    }
    // Sets rw-r--r-- on the part file whatever umask it was created under.
    fs::permissions(part,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read,
                    error);
    // Rename replaces any existing entry in one step within the same folder.
    fs::rename(part, file, error);
    if (error) {
        // The part file is not left behind when the rename fails.
        fs::remove(part, error);
        return deNotWritten;
    }
    return deOk;
}

DesktopEntryResult RemoveDesktopEntry() {
    const fs::path file = DesktopEntryFile();
    if (file.empty()) return deNoDataFolder;
    std::error_code error;
    // An entry that is not there is not an error, so removing twice gives deOk both times.
    fs::remove(file, error);
    return error ? deNotWritten : deOk;
}

std::optional<int> RunDesktopEntryOption(std::string_view option, KindTable kinds,
                                         const fs::path& program) {
    const bool install = option == "--install-desktop";
    // Any other option gives nullopt, and the caller goes on with a normal start.
    if (!install && option != "--remove-desktop") return std::nullopt;
    const DesktopEntryResult result =
        install ? InstallDesktopEntry(kinds, program) : RemoveDesktopEntry();
    // Computed again only for the messages; empty when there is no data folder.
    const std::string file = DesktopEntryFile().string();
    switch (result) {
    case deOk:
        if (install)
            std::printf("Hlasovnik je v nabídce aplikací: %s\n"
                        "Odebrání: hlasovnik --remove-desktop\n",
                        file.c_str());
        else
            std::printf("Hlasovnik už v nabídce aplikací není (%s).\n", file.c_str());
        // Exit code 0 on success; every failure falls through to 1.
        return 0;
    case deNoDataFolder:
        std::fprintf(stderr, "Není nastavena proměnná HOME ani XDG_DATA_HOME: není kam zapsat "
                             "položku nabídky aplikací.\n");
        break;
    case deNotWritten:
        std::fprintf(stderr, "Soubor %s se nepodařilo %s.\n", file.c_str(),
                     install ? "zapsat" : "smazat");
        break;
    case deUnsupportedPath:
        std::fprintf(stderr,
                     "Cestu k programu (%s) položka nabídky aplikací neumí zapsat: není v "
                     "kódování UTF-8 nebo obsahuje znak %%. Přesuňte složku programu "
                     "jinam.\n",
                     program.string().c_str());
        break;
    }
    return 1;
}
