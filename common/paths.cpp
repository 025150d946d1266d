#include "common/paths.h"

#include "common/cp1250.h"
#include "platform/desktop.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <linux/magic.h>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::mutex g_programFolderLock;
std::optional<fs::path> g_programFolder;

// Replaces the text up to and including `token` (found in any case) by `value`.
std::string ExpandToken(std::string_view text, std::string_view token, std::string_view value) {
    const auto at = UpperCz(text).find(token);
    if (at == std::string::npos) return std::string(text);
    return std::string(value) + std::string(text.substr(at + token.size()));
}

std::size_t NameStart(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Position of the extension's dot in the last part of the path, or npos.
std::size_t ExtensionDot(std::string_view path) {
    const auto dot = path.rfind('.');
    return dot == std::string_view::npos || dot < NameStart(path) ? std::string_view::npos : dot;
}

// A folder suits work files when it lies on a writable, real file system (a disk, a network
// share or memory), not on a read-only medium or one of the kernel's own file systems. A folder
// still to be made is judged by its nearest existing parent.
bool IsUsableBase(const fs::path& base) {
    std::error_code ec;
    fs::path probe = fs::absolute(base, ec);
    if (ec) return false;
    while (!fs::exists(probe, ec)) {
        if (!probe.has_relative_path()) return false;
        probe = probe.parent_path();
    }
    struct statvfs vfs {};
    struct statfs fsInfo {};
    if (statvfs(probe.c_str(), &vfs) != 0 || statfs(probe.c_str(), &fsInfo) != 0) return false;
    if (vfs.f_flag & ST_RDONLY) return false;
    switch (static_cast<unsigned long>(fsInfo.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
    case ISOFS_SUPER_MAGIC:
        return false;
    default:
        return true;
    }
}

// Steps shared by both forms: the base folder to use, or empty when there is none.
fs::path WorkBase(const fs::path& requested) {
    std::string base = StripTrailingBackslashes(requested.string());
    if (base.empty()) base = TempFolder().string();
    fs::path folder = SanitizeFileName(base, true);
    if (!IsUsableBase(folder)) folder = TempFolder();
    if (ForceFolders(folder) == 0) return folder;
    folder = TempFolder();
    return ForceFolders(folder) == 0 ? folder : fs::path();
}

std::string WorkName(std::string_view name) {
    std::string clean = SanitizeFileName(name, false);
    return clean.empty() ? "_" : clean;
}

std::string WorkExtension(std::string_view extension) {
    return extension == "*" ? "tmp" : std::string(extension);
}

// The start of a process in clock ticks since boot (field 22 of /proc/<pid>/stat), which tells
// it apart from a later process that got the same number; nothing when there is no such process.
std::optional<unsigned long long> ProcessStart(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return std::nullopt;
    // The command name in parentheses may hold blanks and parentheses: count after the last ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long start = 0;
    if (!(fields >> start)) return std::nullopt;
    return start;
}

// "<pid> <start>" of this process.
std::string OwnerText() {
    const long pid = static_cast<long>(::getpid());
    return std::to_string(pid) + " " + std::to_string(ProcessStart(pid).value_or(0)) + "\n";
}

enum class Owner { Running, Ended, Unknown };

Owner OwnerOf(const fs::path& folder) {
    std::ifstream file(folder / kWorkFolderOwnerFile);
    long pid = 0;
    unsigned long long start = 0;
    if (!(file >> pid >> start) || pid <= 0) return Owner::Unknown;
    const auto running = ProcessStart(pid);
    return running && *running == start ? Owner::Running : Owner::Ended;
}

// Whether `entry` is `stem` or `stem`(n), followed by `suffix`.
bool IsNumberedName(std::string_view entry, std::string_view stem, std::string_view suffix) {
    if (!entry.starts_with(stem) || !entry.ends_with(suffix)) return false;
    if (entry.size() < stem.size() + suffix.size()) return false;
    std::string_view number = entry.substr(stem.size(), entry.size() - stem.size() - suffix.size());
    if (number.empty()) return true;
    if (number.size() < 3 || number.front() != '(' || number.back() != ')') return false;
    number = number.substr(1, number.size() - 2);
    return number.find_first_not_of("0123456789") == std::string_view::npos;
}

constexpr int kTaken = 0, kTryNext = -1;

// The first of base/name, base/name + numbered(2), … (with "." + extension) that does not exist
// and that `claim` takes (kTaken); `claim` may also send us on (kTryNext) or fail with a code.
template <class Numbered, class Claim>
int FirstFreeName(const fs::path& base, std::string_view name, std::string_view extension,
                  Numbered numbered, Claim claim, fs::path& result) {
    result.clear();
    const fs::path root = WorkBase(base);
    if (root.empty()) return 1;
    const std::string stem = WorkName(name), ext = WorkExtension(extension);
    constexpr int kMostCandidates = 1000000;
    for (int n = 1; n <= kMostCandidates; ++n) {
        std::string candidate = stem;
        if (n > 1) candidate += numbered(n);
        if (!ext.empty()) candidate += "." + ext;
        const fs::path path = root / candidate;
        std::error_code ec;
        if (fs::exists(fs::symlink_status(path, ec))) continue;
        const int code = claim(path);
        if (code == kTryNext) continue;
        if (code == kTaken) result = path;
        return code;
    }
    return 2;
}

} // namespace

fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path ProgramFolder() {
    {
        std::lock_guard lock(g_programFolderLock);
        if (g_programFolder) return *g_programFolder;
    }
    return ExecutableFolder();
}

void SetProgramFolder(std::optional<fs::path> folder) {
    std::lock_guard lock(g_programFolderLock);
    g_programFolder = std::move(folder);
}

bool FollowDemoProgramFolder() {
    const char* folder = std::getenv(kDemoFolderVariable);
    if (!folder || !*folder) return false;
    SetProgramFolder(fs::path(folder));
    return true;
}

fs::path TempFolder() {
    return SystemTempFolder();
}

fs::path WindowsFolder() {
    return {};
}

std::string ExpandSystemRoot(std::string_view text) {
    return ExpandToken(text, "%SYSTEMROOT%", WindowsFolder().string());
}

std::string ExpandProgramFiles(std::string_view text) {
    return ExpandToken(text, "%PROGRAMFILES%", "/usr");
}

std::string StripTrailingBackslashes(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

std::string FileExtensionNoDot(std::string_view path) {
    const auto dot = ExtensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string ChangeExtension(std::string_view path, std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    std::string out(path.substr(0, ExtensionDot(path)));
    if (!extension.empty()) out.append(".").append(extension);
    return out;
}

std::string FilePart(std::string_view path) {
    return std::string(path.substr(NameStart(path)));
}

std::string FolderPart(std::string_view path) {
    return std::string(path.substr(0, NameStart(path)));
}

std::string SanitizeFileName(std::string_view name, bool isPath) {
    const std::string_view removed = isPath ? "?*\"<>|" : "?*/\"<>|\\:";
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if (removed.find(c) == std::string_view::npos) out += c;
    return out;
}

int ForceFolders(const fs::path& folder) {
    if (folder.empty()) return 1;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec) ? 0 : 2;
}

int RemoveStaleWorkFolders(const fs::path& base, std::string_view name,
                           std::string_view extension) {
    const std::string stem = WorkName(name), ext = WorkExtension(extension);
    const std::string suffix = ext.empty() ? std::string() : "." + ext;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsNumberedName(it->path().filename().string(), stem, suffix)) continue;
        struct stat info {};
        // Only our own real folders: never another user's, never through a link.
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        const Owner owner = OwnerOf(it->path());
        std::error_code timeEc;
        const auto changed = fs::last_write_time(it->path(), timeEc);
        const bool idle = !timeEc && now - changed > std::chrono::minutes(1);
        if (owner == Owner::Ended || (owner == Owner::Unknown && idle))
            if (DeleteFolderTree(it->path()) == 0) ++removed;
    }
    return removed;
}

int CreateWorkFolder(const fs::path& base, std::string_view name, bool create,
                     std::string_view extension, fs::path& folder) {
    auto numbered = [](int n) { return "(" + std::to_string(n) + ")"; };
    auto make = [create](const fs::path& path) {
        if (!create) return kTaken;
        // mkdir claims the name at once; another process that took it first sends us on.
        if (::mkdir(path.c_str(), 0700) != 0) return errno == EEXIST ? kTryNext : 2;
        // Without its owner named, the folder could be taken for a dead instance's.
        std::ofstream owner(path / kWorkFolderOwnerFile);
        if (owner << OwnerText() && owner.flush()) return kTaken;
        owner.close();
        DeleteFolderTree(path);
        return 2;
    };
    if (create) {
        const fs::path root = WorkBase(base);
        if (!root.empty()) RemoveStaleWorkFolders(root, name, extension);
    }
    return FirstFreeName(base, name, extension, numbered, make, folder);
}

int CreateWorkFile(const fs::path& base, std::string_view name, bool create,
                   std::string_view extension, fs::path& file) {
    auto numbered = [](int n) { return "_" + std::to_string(n); };
    auto make = [create](const fs::path& path) {
        if (!create) return kTaken;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return errno == EEXIST ? kTryNext : 3;
        ::close(fd);
        std::error_code ec;
        return fs::is_regular_file(path, ec) ? kTaken : 2;
    };
    return FirstFreeName(base, name, extension, numbered, make, file);
}

int DeleteFolderTree(const fs::path& folder) {
    if (folder.empty()) return 0;
    std::error_code ec;
    // The Linux counterpart of clearing the read-only attribute: we may list and change the folder.
    if (fs::is_directory(fs::symlink_status(folder, ec)))
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    int undeletable = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        std::error_code entryEc;
        if (it->is_directory(entryEc) && !it->is_symlink(entryEc)) {
            const int below = DeleteFolderTree(entry);
            undeletable += below > 0 ? below : below < 0 ? 1 : 0;
        } else if (!fs::remove(entry, entryEc)) {
            ++undeletable;
        }
    }
    if (undeletable > 0) return undeletable;
    return ::rmdir(folder.c_str()) == 0 ? 0 : -1;
}

std::int64_t FileSizeOf(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? -1 : -2;
    if (!S_ISREG(info.st_mode)) return -2;
    return static_cast<std::int64_t>(info.st_size);
}
