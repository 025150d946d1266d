#pragma once
// Handing over to the updater for a restart.

#include <filesystem>
#include <string_view>

// Starts "update.dat" from the program's folder, quietly, with this process's number, the
// program's path and the launch parameters (Windows-1250 words separated by blanks, each word one
// argument). The updater waits for this process to end, puts staged files in place and starts the
// program again with the parameters. Returns whether the updater started.
//   StartUpdater(ProgramFolder() / "hlasovnik", "TELEVIZE 3");
bool StartUpdater(const std::filesystem::path& programPath, std::string_view parameters);
