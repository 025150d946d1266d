#include "text_file.h"

#include "text_helpers.h"

#include <cstdio>
#include <memory>
#include <system_error>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

TTextFile ReadTextFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return {1, {}};
    if (std::filesystem::is_directory(status)) return {2, {}};
    File f(std::fopen(file.c_str(), "rb"));
    if (!f) return {2, {}};

    std::string bytes;
    char buffer[65536];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
        bytes.append(buffer, n);
        if (n < sizeof buffer) break;
    }
    const int code = std::ferror(f.get()) ? 3 : 0;
    return {code, JoinLines(bytes)};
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
