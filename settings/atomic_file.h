#pragma once
// Replacing a file whole or not at all: the new bytes go into a temporary file beside the target,
// are flushed to the disk, and the temporary file is then renamed over the target. A failure at any
// step removes the temporary file and leaves the previous target as it was.

#include <filesystem>
#include <string_view>

// True when `target` now holds exactly `bytes`. A symbolic link is followed, so the file it names
// is replaced and the link stays. A new file gets the permissions a plain create would give it,
// a replaced one keeps its own.
bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);
