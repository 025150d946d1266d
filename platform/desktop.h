#pragma once
// The desktop: its default applications (the freedesktop.org MIME associations: mimeapps.list in
// the XDG config and data folders, and the installed .desktop entries) and the system's
// temporary folder.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The folder for temporary files: $TMPDIR when set, otherwise /tmp, without trailing "/".
std::filesystem::path SystemTempFolder();

// A program with its arguments, ready for RunProgram: the command line of a desktop entry.
struct DesktopCommand {
    std::filesystem::path program;      // full path; empty when there is no application
    std::vector<std::string> arguments; // command-line bytes (UTF-8)
};

// The command that opens `target` (a file path or URL in UTF-8; empty for none) in the desktop's
// default application for a MIME type (or for its nearest parent type that has one), built from
// the whole Exec line of its desktop entry, quoted as the freedesktop Desktop Entry standard says: the
// program, then every argument, with the field codes expanded outside quotes — %f %F %u %U the
// target (nothing without one), %i "--icon" and the entry's Icon (nothing without one), %c the
// application's name in the user's language, %k the entry file, %% a "%"; the deprecated %d %D
// %n %N %v %m and unknown codes are dropped. When the line names no place for a file, the target
// is appended. So "flatpak run … --file-forwarding org.app @@u %u @@" and "env VAR=x
// /snap/bin/app %u" run whole, and "sh -c '…' sh %f" hands the file to the script as $1 rather
// than running it. The program is empty when no application is associated.
DesktopCommand DefaultCommandFor(std::string_view mimeType, std::string_view target);
// The same for the type of `file` (as FindAssociatedProgram finds it).
DesktopCommand AssociatedCommand(const std::filesystem::path& file, std::string_view target);

// The executable of the desktop's default application for the type of `file`, as a full path;
// empty when no application is associated or its program cannot be found.
// For an existing file the type comes from its name and content. Otherwise only the extension
// counts ("htm", ".htm" and "page.htm" all ask for the type of *.htm): an empty file "_.htm" is
// made in the temporary folder for the lookup and deleted afterwards; when it cannot be made the
// result is empty.
std::filesystem::path FindAssociatedProgram(const std::filesystem::path& file);

// The executable of the default application for plain text (text/plain); empty when none.
std::filesystem::path TextEditorCommand();

// The executable of the default application for a MIME type (or for its nearest parent type that
// has one); empty when none.
std::filesystem::path DefaultApplicationFor(std::string_view mimeType);
