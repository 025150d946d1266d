/*
 * Takes snapshots of what a run can leave behind: the regular files directly in a folder, each
 * with its bytes, and the pids listed as children of every thread of this process.
 */
#include "tests/support/leftovers.h"

#include "tests/support/temp_dir.h"

#include <fstream>

namespace fs = std::filesystem;

std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // Subfolders and other entries that are not regular files are skipped, so a file inside a
    // subfolder never shows up here.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename()] = ReadBytes(entry.path());
    return files;
}

std::vector<std::string> ChildProcesses() {
    std::vector<std::string> children;
    // Each thread's children file lists only the children that thread started, so every thread is
    // read and the pids are joined; a thread whose file cannot be opened adds nothing.
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream in(task.path() / "children");
        for (std::string pid; in >> pid;) children.push_back(pid);
    }
    return children;
}
