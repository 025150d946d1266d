#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hltest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(std::string_view name, std::string_view bytes) const {
    const auto file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::string ReadBytes(const std::filesystem::path& file) {
    // Read in large pieces: byte by byte, a program of tens of megabytes (as the sanitizers
    // build it) takes a quarter of a minute on a busy machine. Files in /proc tell no size, so
    // the reading goes on to the end rather than asking for one.
    std::ifstream in(file, std::ios::binary);
    std::string bytes;
    std::vector<char> piece(1 << 16);
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
        bytes.append(piece.data(), static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::filesystem::path TestDataDir() {
    const char* dir = std::getenv("HL_TEST_DATA");
    return dir ? std::filesystem::path(dir) : std::filesystem::path(".");
}
