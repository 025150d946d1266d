#include "atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Closes the descriptor and removes the temporary file unless the rename took it.
class TempFile {
public:
    explicit TempFile(const fs::path& target)
        : pattern_(
              (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string()) {
        fd_ = mkostemp(pattern_.data(), O_CLOEXEC);
        created_ = fd_ >= 0;
    }
    ~TempFile() {
        Close();
        if (created_ && !renamed_) unlink(pattern_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool ok() const { return created_; }
    int fd() const { return fd_; }
    const std::string& path() const { return pattern_; }
    bool Close() {
        if (fd_ < 0) return true;
        const int rc = close(fd_);
        fd_ = -1;
        return rc == 0;
    }
    void MarkRenamed() { renamed_ = true; }

private:
    std::string pattern_;
    int fd_ = -1;
    bool created_ = false;
    bool renamed_ = false;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The mode a plain create gives: 0666 less the process's umask, read without changing it (other
// threads may create files meanwhile).
mode_t CreationMode() {
    unsigned int mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
        std::fclose(status);
    }
    return static_cast<mode_t>(0666 & ~mask);
}

void SyncFolder(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

} // namespace

bool ReplaceFileAtomically(const fs::path& target, std::string_view bytes) {
    std::error_code ec;
    fs::path file = target;
    if (fs::is_symlink(file, ec)) {
        const fs::path link = fs::read_symlink(file, ec);
        if (ec) return false;
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
    if (file.parent_path().empty()) file = fs::path(".") / file;
    if (fs::is_directory(file, ec)) return false;

    TempFile temp(file);
    if (!temp.ok()) return false;
    struct stat old {};
    const mode_t mode = stat(file.c_str(), &old) == 0 ? (old.st_mode & 07777) : CreationMode();
    if (fchmod(temp.fd(), mode) != 0) return false;
    if (!WriteAll(temp.fd(), bytes)) return false;
    if (fsync(temp.fd()) != 0) return false;
    if (!temp.Close()) return false;
    if (rename(temp.path().c_str(), file.c_str()) != 0) return false;
    temp.MarkRenamed();
    SyncFolder(file.parent_path());
    return true;
}
