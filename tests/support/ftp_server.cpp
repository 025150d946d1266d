/*
 * Starts the FTP server script under python3 with the root folder, a port file, the fixed login
 * and one option per requested fault. It then waits up to 15 s for the script to write its port; a
 * failure is reported through gtest's ADD_FAILURE and leaves the port at 0. The destructor asks
 * the process to end and kills it if it lingers. SilentTcpServer binds a loopback socket and
 * listens without ever accepting.
 */
#include "tests/support/ftp_server.h"

#include <QProcess>
#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

TestFtpServer::TestFtpServer(const TestFtpFaults& faults) : process_(std::make_unique<QProcess>()) {
    // The script writes the port it chose to this file, which the loop below polls.
    const fs::path portFile = work_ / "port";
    QStringList arguments = {HL_FTP_SERVER_SCRIPT,
                             "--root",
                             QString::fromStdString(root().native()),
                             "--port-file",
                             QString::fromStdString(portFile.native()),
                             "--user",
                             kUser,
                             "--password",
                             kPassword};
    for (const std::string& name : faults.refuseSize)
        arguments << "--refuse-size" << QString::fromStdString(name);
    for (const std::string& name : faults.failRetr)
        arguments << "--fail-retr" << QString::fromStdString(name);
    if (faults.stallNameList) arguments << "--stall-nlst";
    if (faults.trickleRate > 0)
        arguments << "--trickle-retr" << QString::number(faults.trickleRate);
    // Each name becomes its own option and value pair, so a list of two names adds the option
    // twice.
    const auto names = [&](const char* option, const std::vector<std::string>& list) {
        for (const std::string& name : list) arguments << option << QString::fromStdString(name);
    };
    names("--trickle-only", faults.trickleOnly);
    names("--cut-retr", faults.cutRetr);
    names("--silent-retr", faults.silentRetr);
    names("--oversize-retr", faults.oversizeRetr);
    if (!faults.tlsCertificate.empty())
        arguments << "--tls-required" << QString::fromStdString(faults.tlsCertificate);
    process_->setStandardOutputFile(QProcess::nullDevice());
    // The server's error output goes to a log, which is quoted in the failure message if the
    // server does not come up.
    process_->setStandardErrorFile(QString::fromStdString((work_ / "server.log").native()));
    process_->start("/usr/bin/python3", arguments);
    if (!process_->waitForStarted(10000)) {
        ADD_FAILURE() << "the FTP server (/usr/bin/python3, pyftpdlib) did not start";
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(portFile);
        // The port file may not exist yet or may still be empty; a failed read means trying again
        // 20 ms later, and a process that has exited ends the wait early.
        if (in >> port_) return;
        if (process_->state() == QProcess::NotRunning) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Reset, so port() reports 0 after a failed start, as callers expect.
    port_ = 0;
    std::ifstream log(work_ / "server.log");
    ADD_FAILURE() << "the FTP server did not come up: "
                  << std::string(std::istreambuf_iterator<char>(log), {});
}

TestFtpServer::~TestFtpServer() {
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        // Ends the process with SIGTERM first, killing it only if it has not finished within 5 s.
        if (!process_->waitForFinished(5000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
}

fs::path TestFtpServer::write(std::string_view name, std::string_view bytes) const {
    const fs::path file = root() / name;
    // Missing folders on the way to the file are made first; an existing file is overwritten.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

SilentTcpServer::SilentTcpServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Connections complete in the backlog; nothing ever accepts or answers them.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "no loopback port for the silent server";
        return;
    }
    port_ = ntohs(address.sin_port);
}

SilentTcpServer::~SilentTcpServer() {
    if (fd_ >= 0) ::close(fd_);
}
