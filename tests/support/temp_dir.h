#pragma once
// A fresh folder for one test, removed with everything in it when the object goes.

#include <filesystem>
#include <string>
#include <string_view>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    // Writes bytes to a file inside the folder and returns its path.
    std::filesystem::path write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

// Reads a whole file as bytes ("" when missing).
std::string ReadBytes(const std::filesystem::path& file);
// The source folder of the tests (fixtures live below it).
std::filesystem::path TestDataDir();
