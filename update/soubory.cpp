/*
 * File and folder helpers for the update, built on POSIX calls and std::filesystem. They cover a
 * file's modification date, text reading with a remapped result code, folder creation level by
 * level, and folder deletion. They also replace a file atomically through a hidden temporary
 * beside the target. DocasnyNazev gives NahraditSouborAtomicky its temporary name, so a temporary
 * left by an interrupted run is removed on the next call.
 */
#include "update/soubory.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/paths.h"
#include "common/text_file.h"

namespace fs = std::filesystem;

std::string DatumSouboru(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return "0000-00-00";
    std::tm local{};
    if (!::localtime_r(&info.st_mtime, &local)) return "0000-00-00";
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0. For example, tm_year 116, tm_mon 4 and tm_mday 2
    // give "2016-05-02".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return text;
}

int PrecistTextZeSouboru(const fs::path& file, std::string& text) {
    TTextFile read = ReadTextFile(file);
    text = std::move(read.text);
    // ReadTextFile's code 4 is reported as 3, so callers see only 0 to 3.
    return read.code == 4 ? 3 : read.code;
}

int VytvoritAdresar(const fs::path& folder) {
    const std::string path = StripTrailingBackslashes(folder.native());
    if (path.empty()) return 1;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return 0;
    // Every level from the top: a missing one is made, an existing folder is passed.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string level = path.substr(0, slash);
        if (fs::is_directory(level, ec)) continue;
        // A failed mkdir counts only if the level is still not a folder afterwards, so a level
        // that appeared in the meantime is accepted.
        if (::mkdir(level.c_str(), 0777) != 0 && !fs::is_directory(level, ec)) return 2;
    }
    if (::mkdir(path.c_str(), 0777) != 0 && !fs::is_directory(path, ec)) return 3;
    return 0;
}

int SmazatAdresar(const fs::path& folder) {
    return DeleteFolderTree(folder);
}

fs::path DocasnyNazev(const fs::path& target) {
    // For example, "/opt/x/update.dat" gives "/opt/x/.update.dat.hl-novy".
    return target.parent_path() / ("." + target.filename().native() + ".hl-novy");
}

bool NahraditSouborAtomicky(const fs::path& source, const fs::path& target, bool executable) {
    const fs::path temp = DocasnyNazev(target);
    ::unlink(temp.c_str()); // left behind by an interrupted run
    struct stat info {};
    mode_t mode = 0644;
    if (::stat(target.c_str(), &info) == 0)
        mode = info.st_mode & 07777;
    else if (::stat(source.c_str(), &info) == 0)
        mode = (info.st_mode & 0777) | (executable ? (info.st_mode & 0444) >> 2 : 0);
    else
        return false;

    std::error_code ec;
    bool ok = fs::copy_file(source, temp, ec) && !ec;
    if (ok) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC);
        // The fsync before the rename puts the copy's content on disk before its name replaces the
        // target.
        ok = fd >= 0 && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
        // A failing close also makes the replacement fail.
        if (fd >= 0) ok = ::close(fd) == 0 && ok;
    }
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename reaches the disk with the folder.
    const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // If the folder cannot be opened, its fsync is skipped and the replacement still returns true.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
