#include "tests/update/signing.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace fs = std::filesystem;

int RunCommand(const std::vector<std::string>& arguments, const fs::path& folder,
               std::string* output,
               const std::vector<std::pair<std::string, std::string>>& environment) {
    if (arguments.empty()) return -1;
    QProcess process;
    QStringList rest;
    for (std::size_t i = 1; i < arguments.size(); ++i) rest << QString::fromStdString(arguments[i]);
    if (!folder.empty()) process.setWorkingDirectory(QString::fromStdString(folder.string()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment)
        env.insert(QString::fromStdString(name), QString::fromStdString(value));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(arguments[0]), rest);
    // Generous for a machine under load; the commands themselves take milliseconds.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output) *output = process.readAll().toStdString();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TestKey MakeKey(const fs::path& folder, const std::string& name) {
    TestKey key{folder / (name + ".key"), folder / (name + ".pub")};
    RunCommand({"openssl", "genpkey", "-algorithm", "ed25519", "-out", key.privateKey.string()});
    RunCommand({"openssl", "pkey", "-in", key.privateKey.string(), "-pubout", "-out",
                key.publicKey.string()});
    return key;
}

int SignFolder(const TestKey& key, const fs::path& folder, std::string* output) {
    return RunCommand({HL_SIGN_SCRIPT, key.privateKey.string(), folder.string()}, {}, output);
}

bool SignFile(const TestKey& key, const fs::path& file, const fs::path& signature) {
    return RunCommand({"openssl", "pkeyutl", "-sign", "-rawin", "-inkey", key.privateKey.string(),
                       "-in", file.string(), "-out", signature.string()}) == 0;
}

fs::path SourceDir() {
    return HL_SOURCE_DIR;
}
