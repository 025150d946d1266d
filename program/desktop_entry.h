#pragma once
// The program's entry in the desktop's application menu, installed on request for this program
// folder and removed as easily:
//   hlasovnik --install-desktop    writes $XDG_DATA_HOME/applications/hlasovnik.desktop
//   hlasovnik --remove-desktop     removes it
// ($XDG_DATA_HOME is ~/.local/share when unset). The entry starts the program of this folder with
// the kind menu, shows the program's icon from the folder, and offers one action per kind of the
// table that has a keyword (the dock's right-click menu), each starting the program with it.
// Texts of the entry are UTF-8.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/main/display_kind.h"

// The entry's file name, which is also its desktop ID.
inline constexpr char kDesktopEntryName[] = "hlasovnik.desktop";

// Result codes of InstallDesktopEntry and RemoveDesktopEntry.
enum DesktopEntryResult {
    deOk = 0,
    deNoDataFolder = 1, // neither $XDG_DATA_HOME nor $HOME is set
    deNotWritten = 2,   // the file could not be written or removed
    // The program's path is not UTF-8, or holds a "%": an entry cannot hold the one, and GLib
    // (GNOME's menus and docks) refuses an entry whose program path holds the other, although
    // the entry's rules allow it written as "%%".
    deUnsupportedPath = 3,
};

// The entry's text for the program file `program` and the icon file `icon`; the program is
// started by its full path, quoted where the path needs it.
std::string DesktopEntryText(KindTable kinds, const std::filesystem::path& program,
                             const std::filesystem::path& icon);
// One argument of an entry's Exec key as it is written into the file.
std::string DesktopExecArgument(std::string_view argument);

// Where the entry is installed: <$XDG_DATA_HOME or ~/.local/share>/applications/hlasovnik.desktop;
// empty when neither variable is set.
std::filesystem::path DesktopEntryFile();

// Writes the entry for `program` (its icon hlasovnik.svg beside it), replacing one there was.
DesktopEntryResult InstallDesktopEntry(KindTable kinds, const std::filesystem::path& program);
// Removes the entry; deOk also when there was none.
DesktopEntryResult RemoveDesktopEntry();

// The command-line options above: for "--install-desktop" or "--remove-desktop" as `option`, does
// it, says in Czech what was done on standard output (what failed on standard error) and gives the
// program's exit code; std::nullopt for any other first parameter.
std::optional<int> RunDesktopEntryOption(std::string_view option, KindTable kinds,
                                         const std::filesystem::path& program);
