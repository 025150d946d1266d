#pragma once
// The second check of a signed update, in update.dat: with the key update.pub in the program
// folder, the staged files ("NAME.ex_", "NAME.dl_") are put in place only when the signed list the
// apply left beside them (update.sha256 with its signature update.sha256.sig) verifies against
// the key and gives each staged file's exact bytes under the name it was staged from. Without the
// key nothing is checked.

#include <filesystem>
#include <string>
#include <vector>

struct StagedCheck {
    bool keySet = false;               // update.pub is in the folder: the staged files were checked
    std::vector<std::string> refusals; // Czech sentences (Windows-1250); empty: all verified
};

// Checks the staged files of `folder`; `program` is the program's file name ("hlasovnik"), which
// is staged under a name of its own.
StagedCheck CheckStagedFiles(const std::filesystem::path& folder, const std::string& program,
                             const std::vector<std::filesystem::path>& staged);

// Writes the refusals into the transfer log of the program folder (log/<computer>_ftp.log).
void LogStagedRefusals(const std::filesystem::path& folder, const StagedCheck& check);
