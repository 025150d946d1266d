#pragma once
// Signing updates in the tests as the user does it: key pairs made with the stock openssl command,
// folders signed with tools/update/sign_update.sh, single lists with `openssl pkeyutl`.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct TestKey {
    std::filesystem::path privateKey; // PEM
    std::filesystem::path publicKey;  // PEM, as update.pub holds it
};

// Runs the command (no shell) in `folder` (the current folder when empty) with the extra
// environment variables; its exit code (-1 when it did not run or crashed), with standard output
// and error in `output`.
int RunCommand(const std::vector<std::string>& arguments, const std::filesystem::path& folder = {},
               std::string* output = nullptr,
               const std::vector<std::pair<std::string, std::string>>& environment = {});

// An Ed25519 key pair "<name>.key" and "<name>.pub" in `folder`.
TestKey MakeKey(const std::filesystem::path& folder, const std::string& name);

// tools/update/sign_update.sh KEY FOLDER; its exit code.
int SignFolder(const TestKey& key, const std::filesystem::path& folder,
               std::string* output = nullptr);

// The Ed25519 signature of the file's bytes into `signature`; false when openssl failed.
bool SignFile(const TestKey& key, const std::filesystem::path& file,
              const std::filesystem::path& signature);

// The source folder (README.md, tools/).
std::filesystem::path SourceDir();
