/*
 * Writes a file whole or not at all by putting the bytes into a temporary copy beside it and
 * renaming that over the target. TempFile makes the copy with mkostemp under CopyPrefix plus the
 * writer's process number, and unlinks it on destruction unless MarkRenamed was called.
 * ReplaceFileAtomically follows one symlink, refuses targets that are not regular files, then sets
 * the mode, writes, flushes, closes, renames and flushes the folder, in that order. When the
 * folder refuses the copy with a permission error, OverwriteInPlace writes the existing target
 * directly instead. RemoveLeftoverCopies finds copies by the same prefix and uses WriterOf and
 * IsRunning to remove those of killed saves.
 */
#include "settings/atomic_file.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The prefix of the temporary copies of a file: ".<name>.", followed by the writer's process
// number, a dot and six random characters.
std::string CopyPrefix(const std::string& name) {
    // For "a.ini" this gives ".a.ini.", so a copy written by process 1234 is named like
    // ".a.ini.1234.k3Z9qT".
    return "." + name + ".";
}

// Closes the descriptor and removes the temporary file unless the rename took it.
class TempFile {
public:
    explicit TempFile(const fs::path& target)
        : pattern_((target.parent_path() /
                    (CopyPrefix(target.filename().string()) + std::to_string(getpid()) + ".XXXXXX"))
                       .string()) {
        // mkostemp replaces the six X characters in pattern_ itself, so path() afterwards names
        // the created file.
        fd_ = mkostemp(pattern_.data(), O_CLOEXEC);
        // errno is taken at once, before another call can change it; a nonzero error_ also means
        // there is no file to unlink.
        error_ = fd_ >= 0 ? 0 : errno;
    }
    ~TempFile() {
        Close();
        // After the rename the copy's name no longer holds the copy, so it is left alone.
        if (error_ == 0 && !renamed_) unlink(pattern_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int error() const { return error_; }
    int fd() const { return fd_; }
    const std::string& path() const { return pattern_; }
    bool Close() {
        // Calling Close twice is harmless, which lets the destructor call it after
        // ReplaceFileAtomically already has.
        if (fd_ < 0) return true;
        const int rc = close(fd_);
        fd_ = -1;
        return rc == 0;
    }
    void MarkRenamed() { renamed_ = true; }

private:
    std::string pattern_;
    int fd_ = -1;
    int error_ = 0;
    bool renamed_ = false;
};

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // The result of close(), so a failed flush on closing is not lost.
    bool Close() {
        const int rc = close(fd_);
        fd_ = -1;
        return rc == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A short write, such as 4096 of 10000 bytes, leaves the remaining 5904 for the next pass.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The mode a plain create gives: 0666 less the process's umask, read without changing it (other
// threads may create files meanwhile).
mode_t CreationMode() {
    // 022 is used when /proc cannot be read or has no Umask line, which gives 0644.
    unsigned int mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
        std::fclose(status);
    }
    // With umask 027: 0666 & ~027 = 0640.
    return static_cast<mode_t>(0666 & ~mask);
}

void SyncFolder(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Flushing the folder keeps the rename itself after a crash; a failure here is ignored.
    fsync(fd);
    close(fd);
}

// Overwrites an existing regular file in place: the mode when one is asked for, the bytes, then
// the length, then the disk.
int OverwriteInPlace(const fs::path& file, std::string_view bytes, int mode) {
    // O_NONBLOCK keeps the open from waiting for a reader on a FIFO before fstat can reject it.
    Descriptor fd(open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return errno;
    struct stat st {};
    if (fstat(fd.get(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (mode >= 0 && fchmod(fd.get(), static_cast<mode_t>(mode)) != 0) return errno;
    if (!WriteAll(fd.get(), bytes)) return errno;
    // Truncating after the write cuts off the rest of a longer old file: 100 old bytes and 60 new
    // ones leave 60.
    if (ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) return errno;
    if (fsync(fd.get()) != 0) return errno;
    return fd.Close() ? 0 : errno;
}

// The writer's process number in the name of a copy ("<pid>.XXXXXX"), or 0.
pid_t WriterOf(std::string_view suffix) {
    const auto dot = suffix.find('.');
    if (dot == std::string_view::npos || dot == 0) return 0;
    pid_t pid = 0;
    // "1234.k3Z9qT" gives 1234; "12x4.k3Z9qT" stops before the dot and gives 0.
    const auto [end, ec] = std::from_chars(suffix.data(), suffix.data() + dot, pid);
    return ec == std::errc() && end == suffix.data() + dot && pid > 0 ? pid : 0;
}

bool IsRunning(pid_t pid) {
    // EPERM means the process exists but belongs to someone else, so it still counts as running.
    return kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

int ReplaceFileAtomically(const fs::path& target, std::string_view bytes, int mode) {
    std::error_code ec;
    fs::path file = target;
    if (fs::is_symlink(file, ec)) {
        const fs::path link = fs::read_symlink(file, ec);
        if (ec) return ec.value();
        // A relative link target is resolved against the link's own folder: "cfg/a.ini" pointing
        // to "b.ini" gives "cfg/b.ini".
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
    // A bare file name gets "./" so that parent_path() names a folder for the copy and for
    // SyncFolder.
    if (file.parent_path().empty()) file = fs::path(".") / file;
    struct stat old {};
    const bool exists = stat(file.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return EISDIR;
    if (exists && !S_ISREG(old.st_mode)) return EINVAL;

    TempFile temp(file);
    if (temp.error() != 0) {
        const int error = temp.error();
        if (exists && (error == EACCES || error == EPERM) &&
            OverwriteInPlace(file, bytes, mode) == 0)
            return 0;
        return error;
    }
    const mode_t newMode = mode >= 0 ? static_cast<mode_t>(mode)
                           : exists  ? (old.st_mode & 07777)
                                     : CreationMode();
    // The mode is set before any byte is written, so the bytes never exist under another mode.
    if (fchmod(temp.fd(), newMode) != 0) return errno;
    if (!WriteAll(temp.fd(), bytes)) return errno;
    // The flush must come before the rename, or a crash could leave the target as an empty or
    // partial copy.
    if (fsync(temp.fd()) != 0) return errno;
    if (!temp.Close()) return errno;
    if (rename(temp.path().c_str(), file.c_str()) != 0) return errno;
    temp.MarkRenamed();
    SyncFolder(file.parent_path());
    return 0;
}

void RemoveLeftoverCopies(const fs::path& folder, const std::vector<std::string>& names) {
    constexpr auto kLongestSave = std::chrono::minutes(1);
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        for (const std::string& name : names) {
            const std::string prefix = CopyPrefix(name);
            // mkostemp's six characters after the prefix at least.
            if (entry.size() < prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0)
                continue;
            std::error_code entryEc;
            // The prefix already matched this name, so no other name is checked for this entry;
            // links and non-regular files are kept.
            if (!it->is_regular_file(entryEc) || it->is_symlink(entryEc)) break;
            const pid_t writer = WriterOf(std::string_view(entry).substr(prefix.size()));
            const auto written = it->last_write_time(entryEc);
            // When the time cannot be read, old stays false and only a writer that has ended
            // removes the copy.
            const bool old = !entryEc && now - written > kLongestSave;
            if (old || (writer > 0 && !IsRunning(writer))) fs::remove(it->path(), entryEc);
            break;
        }
    }
}
