#pragma once
// What a run may leave behind, looked at before and after it: the files of a folder and the
// processes started from this test process.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Every file directly in the folder, by name, with its bytes.
std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder);

// The child processes of this process (of all its threads), by pid.
std::vector<std::string> ChildProcesses();
