#pragma once
// Reading and writing whole files (program text, Windows-1250 bytes, CR LF line breaks).
//
// Every read takes only a regular file and at most a given number of bytes: a FIFO, a device or
// a link to /dev/zero in place of a settings file must neither block the window nor fill the
// memory.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The most a settings or list file may hold.
inline constexpr std::size_t kMaxSettingsFileBytes = 4 * 1024 * 1024;

struct TFileBytes {
    // 0 read; 1 the file does not exist; 2 it cannot be opened or is not a regular file (a
    // folder, a FIFO, a device); 3 read error; 4 it holds more than the limit
    int code = 0;
    std::string bytes;
};
// The whole file, opened without blocking and checked to be a regular file before reading. A
// file larger than the limit is refused (code 4) without reading more than the limit.
TFileBytes ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

struct TTextFile {
    int code = 0; // as ReadRegularFile
    std::string text;
};
// The file's lines, each followed by CR LF, with the final CR LF removed (JoinLines). After a
// read error the text read so far comes back with code 3; a refused file gives no text.
TTextFile ReadTextFile(const std::filesystem::path& file,
                       std::size_t maxBytes = kMaxSettingsFileBytes);

// Creates or overwrites the file with the text followed by CR LF. 0 written; 1 the file cannot be
// created; 2 write error.
int WriteTextFile(const std::filesystem::path& file, std::string_view text);
