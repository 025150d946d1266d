#pragma once
// Paths and folders. Folders come without a trailing "/"; the program's files live relative to
// ProgramFolder(). Path texts are the native bytes (std::filesystem::path::string()).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The folder of the running executable (/proc/self/exe); empty when it cannot be told.
std::filesystem::path ExecutableFolder();
// The executable's folder, or the folder set by SetProgramFolder.
std::filesystem::path ProgramFolder();
// Makes ProgramFolder() give `folder` (tests); std::nullopt returns to the executable's folder.
void SetProgramFolder(std::optional<std::filesystem::path> folder);
// A demo names its own program folder (sample settings and Servery.ini, the program's parts
// linked in) in this environment variable, which the programs it starts inherit.
inline constexpr const char* kDemoFolderVariable = "HLASOVNIK_DEMO";
// Makes ProgramFolder() give the demo's program folder when the environment names one (a
// viewer started from the demo); returns whether it did.
bool FollowDemoProgramFolder();
// The folder for temporary files: $TMPDIR when set, otherwise /tmp (no "%SYSTEMROOT%" to expand).
std::filesystem::path TempFolder();
// There is no Windows folder on Linux: always empty.
std::filesystem::path WindowsFolder();

// Where "%SYSTEMROOT%" occurs (in any case), the text up to and including it is replaced by the
// Windows folder, which is empty here; otherwise the text is returned as it is.
std::string ExpandSystemRoot(std::string_view text);
// Where "%PROGRAMFILES%" occurs (in any case), the text up to and including it is replaced by the
// folder that installed programs live in, /usr; otherwise the text is returned as it is.
std::string ExpandProgramFiles(std::string_view text);

// Every trailing "/" removed (a lone "/" included).
std::string StripTrailingBackslashes(std::string_view path);
// "a/b.tar.gz" → "gz"; "" without an extension.
std::string FileExtensionNoDot(std::string_view path);
// Folder + name + "." + extension (a leading dot of `extension` dropped): ("a/b.txt", ".log") →
// "a/b.log"; a path without an extension gains one.
std::string ChangeExtension(std::string_view path, std::string_view extension);
// "a/b.txt" → "b.txt".
std::string FilePart(std::string_view path);
// "a/b.txt" → "a/" (with its separator, "" for a bare name).
std::string FolderPart(std::string_view path);
// `name` without the characters ? * / " < > | and, unless `isPath`, also without \ and :.
// As a path, "/" stays (it separates the folders).
std::string SanitizeFileName(std::string_view name, bool isPath = false);

// Creates `folder` with every missing parent. 0 when it exists or was made, 1 for an empty path,
// 2 when a creation failed.
int ForceFolders(const std::filesystem::path& folder);

// A new, not yet existing folder `base`/`name`, `base`/`name`(2), … (with "." + `extension` when
// one is given; "*" stands for "tmp"; `name` loses the characters SanitizeFileName removes), made
// when `create` is set, into `folder`. A missing `base` is created first. An empty base, one on a
// read-only or kernel file system (/proc, /sys, a CD) and one that cannot be created are replaced
// by the temporary folder. 0 on success, 1 when no usable base folder exists, 2 when making the
// folder failed.
// A folder made here names its owner (the process, by its number and start time) in the file
// kWorkFolderOwnerFile inside it; before making one, the folders of the same name whose owner has
// ended (RemoveStaleWorkFolders) are removed, so a killed instance leaves nothing behind for long.
int CreateWorkFolder(const std::filesystem::path& base, std::string_view name, bool create,
                     std::string_view extension, std::filesystem::path& folder);
inline constexpr const char* kWorkFolderOwnerFile = ".hlasovnik_vlastnik";

// Removes the folders `base`/`name`, `base`/`name`(n) (with "." + `extension`) that belong to this
// user and whose owning process has ended; a folder without an owner is removed once it has been
// left unchanged for a minute (one made before owners were named). Returns how many went.
int RemoveStaleWorkFolders(const std::filesystem::path& base, std::string_view name,
                           std::string_view extension);

// The same for a file: `base`/`name`, `base`/`name`_2, … with "." + `extension`, made empty when
// `create` is set. 0 on success, 1 without a usable base folder, 2 when the file is missing after
// being made, 3 when making it failed.
int CreateWorkFile(const std::filesystem::path& base, std::string_view name, bool create,
                   std::string_view extension, std::filesystem::path& file);

// Deletes a folder with everything below it (write-protected files included). Files that cannot
// be deleted are counted; when there are any the folder stays and their count is returned.
// Otherwise 0, or -1 when the folder itself cannot be removed. An empty path gives 0.
int DeleteFolderTree(const std::filesystem::path& folder);

// The size of a file in bytes; -1 when it does not exist, -2 when it cannot be examined.
std::int64_t FileSizeOf(const std::filesystem::path& file);
