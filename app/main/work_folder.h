#pragma once
// The working folder of this process (cookies, downloaded pictures): made in the temporary
// folder only when something first needs it, so that a start that downloads nothing makes none;
// removed when the window closes.

#include <filesystem>

// Names the temporary folder the working folder is to be made in; makes nothing yet.
void PrepareWorkFolder(const std::filesystem::path& tempFolder);
// The working folder, made on the first call after PrepareWorkFolder (from any thread); empty
// when it cannot be made or none is prepared.
std::filesystem::path WorkFolder();
// Removes the working folder with everything in it, when one was made.
void RemoveWorkFolder();
// Removes the working folders that instances which have ended (a killed one) left in the
// prepared temporary folder, unless making this process's own has removed them already. Returns
// how many went.
int RemoveWorkFoldersOfEndedInstances();
