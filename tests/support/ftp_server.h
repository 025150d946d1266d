#pragma once
// A real FTP server (pyftpdlib under /usr/bin/python3) on a free loopback port, serving a fresh
// temporary folder, from construction until destruction. Faults can be asked for: a SIZE refused
// for some names, a file whose download is refused, a name list that never answers, downloads
// that trickle, and downloads cut in the middle, silent or far longer than the file.
//
//   TestFtpServer ftp;
//   ftp.write("www/soft/update.ini", "a.txt=2016-05-02\r\n");
//   TFTP_Klient client;
//   client.Init("127.0.0.1", TestFtpServer::kUser, "/www/soft/", TestFtpServer::kPassword, false,
//               nullptr, ftp.port());

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"

class QProcess;

struct TestFtpFaults {
    std::vector<std::string> refuseSize;  // SIZE of these names is answered with 502
    std::vector<std::string> failRetr;    // downloading these names is refused
    bool stallNameList = false;           // NLST is never answered
    int trickleRate = 0;                  // downloads go at this many bytes a second (0: at once)
    std::vector<std::string> trickleOnly; // with trickleRate: only downloads of these names trickle
    std::vector<std::string> cutRetr;     // half of the file, then a close reported as complete
    std::vector<std::string> silentRetr;  // the data connection opens and never sends a byte
    std::vector<std::string> oversizeRetr; // the file and then 300 MB more
    std::string tlsCertificate;            // PEM with certificate and key: explicit FTPS only
};

class TestFtpServer {
public:
    static constexpr const char* kUser = "hlasov";
    static constexpr const char* kPassword = "tajne.42";

    explicit TestFtpServer(const TestFtpFaults& faults = {});
    ~TestFtpServer();
    TestFtpServer(const TestFtpServer&) = delete;
    TestFtpServer& operator=(const TestFtpServer&) = delete;

    // 0 when the server did not start (the test has then failed already).
    int port() const { return port_; }
    // The folder the server serves as "/".
    const std::filesystem::path& root() const { return root_.path(); }
    // Writes a file below the root (folders made as needed) and returns its path.
    std::filesystem::path write(std::string_view name, std::string_view bytes) const;

private:
    TempDir root_;
    TempDir work_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
};

// A TCP port on loopback that accepts connections and never says a word, for as long as the
// object lives.
class SilentTcpServer {
public:
    SilentTcpServer();
    ~SilentTcpServer();
    SilentTcpServer(const SilentTcpServer&) = delete;
    SilentTcpServer& operator=(const SilentTcpServer&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};
