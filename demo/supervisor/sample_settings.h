#pragma once
// The demo's own program folder: the program's parts linked in from the real program folder, and
// settings, list files and Servery.ini of the demo's own, so that the program in the demo never
// reads or writes the user's.

#include <filesystem>
#include <string>

#include "common/datetime.h"

namespace demo {

// Links the parts of `realFolder` the program runs with (the sound sets, the print pictures, the
// viewers, the browser module, the updater) into `folder`.
bool LinkProgramParts(const std::filesystem::path& realFolder, const std::filesystem::path& folder,
                      std::string& error);
// Writes the sample settings (Hlasovnik.ini and the five list files) into `folder`.
bool WriteSampleSettings(const std::filesystem::path& folder, std::string& error);
// Writes Servery.ini: the sample sites' [Web] section, the three databases on the demo's server
// at `databasePort`, and an update server nobody answers at `deadPort`.
bool WriteServers(const std::filesystem::path& folder, const std::string& webSection,
                  int databasePort, int deadPort, std::string& error);

// A loopback port nobody listens on now.
int DeadPort();

// The login the demo's databases take.
inline constexpr const char* kDatabaseUser = "ukazka";
inline constexpr const char* kDatabasePassword = "demo24";
// The program user's own login on the sample portal.
inline constexpr const char* kOwnPortalLogin = "horakm";

// The start-up file of the demo's database server: the sample databases, dated by `now`.
std::string DatabaseStartSql(TDateTime now);

} // namespace demo
