#pragma once
// File and folder routines of the program update.

#include <filesystem>
#include <string>

// The date of the file's last modification in local time, "2016-05-02"; "0000-00-00" when the
// file does not exist.
std::string DatumSouboru(const std::filesystem::path& file);

// The file's lines joined by CR LF into `text`. 0 read; 1 missing; 2 cannot be opened (or is not
// a regular file); 3 read error (or larger than a settings file may be).
int PrecistTextZeSouboru(const std::filesystem::path& file, std::string& text);

// Creates the folder level by level (trailing "/" removed first). 0 exists or made; 1 empty path;
// 2 an intermediate folder failed; 3 the last folder failed.
int VytvoritAdresar(const std::filesystem::path& folder);

// Deletes the folder with everything below it. 0 removed; otherwise the number of files that
// could not be deleted, or -1 when the folder itself could not be removed.
int SmazatAdresar(const std::filesystem::path& folder);

// Puts a copy of `source` in place of `target` so that `target` is always either the old or the
// complete new file: the copy is written beside it under a temporary name, flushed to the disk and
// renamed over it. The target keeps its permissions; a new target takes the source's, made
// executable when `executable` is set. False (and the target untouched) on failure.
bool NahraditSouborAtomicky(const std::filesystem::path& source,
                            const std::filesystem::path& target, bool executable);
// The temporary name NahraditSouborAtomicky writes beside `target`.
std::filesystem::path DocasnyNazev(const std::filesystem::path& target);
