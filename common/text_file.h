#pragma once
// Reading and writing whole text files (program text, Windows-1250 bytes, CR LF line breaks).

#include <filesystem>
#include <string>
#include <string_view>

struct TTextFile {
    int code = 0; // 0 read; 1 the file does not exist; 2 it cannot be opened; 3 read error
    std::string text;
};
// The file's lines, each followed by CR LF, with the final CR LF removed (JoinLines). After a
// read error the text read so far comes back with code 3.
TTextFile ReadTextFile(const std::filesystem::path& file);

// Creates or overwrites the file with the text followed by CR LF. 0 written; 1 the file cannot be
// created; 2 write error.
int WriteTextFile(const std::filesystem::path& file, std::string_view text);
