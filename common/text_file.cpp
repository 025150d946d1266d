#include "common/text_file.h"

#include "common/text_helpers.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a file descriptor when the read ends, on every path.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

private:
    int fd_;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

TFileBytes ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {errno == ENOENT || errno == ENOTDIR ? 1 : 2, {}};
    const Descriptor guard(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {2, {}};
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return {4, {}};

    // The size can still change while reading (and /proc files claim 0): the limit holds on
    // what is actually read.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {3, std::move(bytes)};
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return {4, {}};
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return {0, std::move(bytes)};
}

TTextFile ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes) {
    TFileBytes read = ReadRegularFile(file, maxBytes);
    return {read.code, JoinLines(read.bytes)};
}

int WriteTextFile(const std::filesystem::path& file, std::string_view text) {
    std::FILE* raw = std::fopen(file.c_str(), "wb");
    if (!raw) return 1;
    File f(raw);
    const bool written = std::fwrite(text.data(), 1, text.size(), raw) == text.size() &&
                         std::fwrite("\r\n", 1, 2, raw) == 2 && std::fflush(raw) == 0;
    const bool closed = std::fclose(f.release()) == 0;
    return written && closed ? 0 : 2;
}
