#pragma once
// The desktop's default applications (the freedesktop.org MIME associations: mimeapps.list in the
// XDG config and data folders, and the installed .desktop entries) and the system's temporary
// folder.

#include <filesystem>
#include <string_view>

// The folder for temporary files: $TMPDIR when set, otherwise /tmp, without trailing "/".
std::filesystem::path SystemTempFolder();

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
