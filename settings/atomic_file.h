#pragma once
// Replacing a file whole or not at all: the new bytes go into a temporary file beside the target,
// are flushed to the disk, and the temporary file is then renamed over the target. A failure at any
// step removes the temporary file and leaves the previous target as it was.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// 0 when `target` now holds exactly `bytes`, otherwise the errno of the step that failed (EINVAL
// when the target is neither a regular file nor missing: a FIFO or a device is never replaced,
// EISDIR for a folder). A symbolic link is followed, so the file it names is replaced and the link
// stays. A new file gets the permissions a plain create would give it, a replaced one keeps its
// own; with `mode` (such as 0600 for a file holding passwords) the file gets those instead, and
// never holds the bytes with any other. When the folder refuses the temporary file but the target
// itself is writable (a folder that belongs to someone else), the target is overwritten in place
// and flushed instead (after taking `mode`, which only its owner can give it).
int ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                          int mode = -1);

// Removes the temporary copies of the files `names` in `folder` that no running process writes
// any more: the copies of a save that was killed. A copy carries the writer's process number;
// it goes when that process has ended, or when it is older than a minute (no save takes that
// long).
void RemoveLeftoverCopies(const std::filesystem::path& folder,
                          const std::vector<std::string>& names);
