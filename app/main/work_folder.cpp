/*
 * Holds the process's working folder in one mutex-guarded state. PrepareWorkFolder names the
 * temporary folder, WorkFolder makes the working folder on its first call, and RemoveWorkFolder
 * deletes it and forgets both paths. After RemoveWorkFolder, WorkFolder returns an empty path
 * until PrepareWorkFolder is called again.
 */
#include "app/main/work_folder.h"

#include <mutex>

#include "common/paths.h"

namespace {

struct WorkFolderState {
    std::mutex mutex; // guards the fields below (downloads ask for the folder on any thread)
    std::filesystem::path tempFolder;
    std::filesystem::path folder;
    bool made = false;
};

WorkFolderState& State() {
    static WorkFolderState state;
    return state;
}

} // namespace

void PrepareWorkFolder(const std::filesystem::path& tempFolder) {
    WorkFolderState& s = State();
    std::lock_guard lock(s.mutex);
    s.tempFolder = tempFolder;
    s.made = false;
    s.folder.clear();
}

std::filesystem::path WorkFolder() {
    WorkFolderState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.made && !s.tempFolder.empty()) {
        // Marked before the attempt, so a failed CreateWorkFolder is not retried and every later
        // call returns the empty path.
        s.made = true;
        if (CreateWorkFolder(s.tempFolder, "hlasovnik_exe", true, "", s.folder) != 0)
            s.folder.clear();
    }
    return s.folder;
}

int RemoveWorkFoldersOfEndedInstances() {
    std::filesystem::path tempFolder;
    {
        WorkFolderState& s = State();
        std::lock_guard lock(s.mutex);
        // Making the working folder removed them already.
        if (s.made) return 0;
        // Copied under the lock and used after the lock is released, so removing old folders does
        // not hold up WorkFolder on other threads.
        tempFolder = s.tempFolder;
    }
    return tempFolder.empty() ? 0 : RemoveStaleWorkFolders(tempFolder, "hlasovnik_exe", "");
}

void RemoveWorkFolder() {
    WorkFolderState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.folder.empty()) DeleteFolderTree(s.folder);
    s.folder.clear();
    s.tempFolder.clear();
    s.made = false;
}
