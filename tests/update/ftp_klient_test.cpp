/*
 * Tests of the FTP client against the loopback test server with injected faults and against
 * hand-written hostile servers: file and folder listings, the codes Init returns, the 5 s watchdog
 * on silent or stalled servers, downloads kept only at the listed size, the floor rate, uploads
 * and folder changes, and TLS with a checked certificate. Every test connects through Connect,
 * which fixes host, user and the defaults. HostileServer hands each accepted socket to a talk
 * function on its own thread, and Send writes with short polls so that talk returns once the
 * server stops. Tests that change the class-wide limits or certificates set them back before they
 * end.
 */
#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "common/cp1250.h"
#include "tests/support/ftp_server.h"
#include "tests/support/temp_dir.h"
#include "update/ftp_klient.h"

namespace fs = std::filesystem;

namespace {

// Absolute, with a trailing slash; the tests write their files under the same path, relative to
// the server's root.
constexpr const char* kFolder = "/www/soft_update/hlasovnik/";

// Returns Init's code unchanged; only port, folder and password vary between tests.
int Connect(TFTP_Klient& client, int port, const std::string& folder = kFolder,
            const std::string& password = TestFtpServer::kPassword) {
    return client.Init("127.0.0.1", TestFtpServer::kUser, folder, password, false, nullptr, port);
}

// Reduces the listing to name and size pairs in sorted order, so the comparisons do not depend on
// the server's listing order.
std::vector<std::pair<std::string, std::int64_t>> Sorted(const TFTP_SeznamSouboru& list) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (const TFTP_InfoSoubor& f : list) out.emplace_back(f.Jmeno, f.Velikost);
    std::sort(out.begin(), out.end());
    return out;
}

using Entries = std::vector<std::pair<std::string, std::int64_t>>;

// A loopback server that answers every connection with `talk` (which writes to the socket until
// it is done or the server stops) and then holds the connection open without a word.
class HostileServer {
public:
    // The address is value-initialised, so its port is 0 and the kernel picks a free one, read
    // back by getsockname.
    explicit HostileServer(std::function<void(int fd, const std::atomic<bool>& stop)> talk)
        : talk_(std::move(talk)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        // The listener is polled every 50 ms so the stop flag is seen soon after the destructor
        // sets it. talk runs on this same thread, so connections are served one at a time.
        thread_ = std::thread([this] {
            std::vector<int> open;
            while (!stop_.load()) {
                pollfd p{listener_, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0) continue;
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0) continue;
                // Accepted sockets stay open until the server stops, so after talk the client
                // meets silence, not a closed connection.
                open.push_back(fd);
                talk_(fd, stop_);
            }
            for (const int fd : open) ::close(fd);
        });
    }
    // Stop first, then join, and only then close the listener, because the thread polls it until
    // it ends.
    ~HostileServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;
    int port() const { return port_; }

private:
    std::function<void(int, const std::atomic<bool>&)> talk_;
    int listener_ = -1;
    int port_ = 0;
    // Shared by the destructor and the thread, and handed to each talk so that long sends stop
    // with the server.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Sends the bytes while the peer takes them, until the server stops; false once the peer is gone.
bool Send(int fd, std::string_view bytes, const std::atomic<bool>& stop) {
    // MSG_NOSIGNAL turns a peer that has gone into a failed send instead of a SIGPIPE. A stop with
    // bytes still unsent returns true.
    while (!bytes.empty() && !stop.load()) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

TEST(FtpKlient, ListsFilesWithSizesAndFoldersAndARefusedSizeAsAFolder) {
    TestFtpFaults faults;
    // A name whose SIZE the server refuses is listed among the folders (see the expectation
    // below), with size 0.
    faults.refuseSize = {"refused.txt"};
    TestFtpServer server(faults);
    // "a=1\r\n" is 5 bytes, so update.ini is listed with size 5.
    server.write("www/soft_update/hlasovnik/update.ini", "a=1\r\n");
    server.write("www/soft_update/hlasovnik/big.bin", std::string(70000, 'x'));
    server.write("www/soft_update/hlasovnik/empty.dat", "");
    server.write("www/soft_update/hlasovnik/mezera v názvu.txt", "12");
    server.write("www/soft_update/hlasovnik/refused.txt", "abc");
    // log holds a file, yet it is listed only as a folder with size 0.
    server.write("www/soft_update/hlasovnik/log/old.log", "x");
    fs::create_directories(server.root() / "www/soft_update/hlasovnik/sub");

    TFTP_Klient client;
    ASSERT_EQ(Connect(client, server.port()), kFtpPripojeno);
    TFTP_SeznamSouboru files, folders;
    EXPECT_EQ(client.SeznamSouboru(&files), 0);
    EXPECT_EQ(
        Sorted(files),
        (Entries{
            {"big.bin", 70000}, {"empty.dat", 0}, {"mezera v názvu.txt", 2}, {"update.ini", 5}}));
    EXPECT_EQ(client.SeznamAdresaru(&folders), 0);
    EXPECT_EQ(Sorted(folders), (Entries{{"log", 0}, {"refused.txt", 0}, {"sub", 0}}));
    // With no list to fill the call returns 1; once disconnected it returns 2.
    EXPECT_EQ(client.SeznamSouboru(nullptr), 1);
    client.Odpojit();
    EXPECT_FALSE(client.Pripojeno());
    EXPECT_EQ(client.SeznamSouboru(&files), 2);
}

TEST(FtpKlient, InitCodes) {
    TestFtpServer server;
    server.write("www/soft_update/hlasovnik/update.ini", "");
    SilentTcpServer closedLater;
    // The server is gone when the lambda returns, so nothing listens on its port and the
    // connection fails.
    const int unusedPort = [] {
        SilentTcpServer gone;
        return gone.port();
    }();
    struct Case {
        const char* what;
        int port;
        std::string folder, password;
        int code;
    };
    for (const Case& c : {
             Case{"connected", server.port(), kFolder, TestFtpServer::kPassword, kFtpPripojeno},
             Case{"relative folder", server.port(), "www/soft_update", TestFtpServer::kPassword,
                  kFtpPripojeno},
             Case{"wrong password", server.port(), kFolder, "spatne", kFtpChybaPripojeni},
             Case{"missing folder", server.port(), "/www/nic/", TestFtpServer::kPassword,
                  kFtpChybaAdresare},
             Case{"nobody listening", unusedPort, kFolder, TestFtpServer::kPassword,
                  kFtpChybaPripojeni},
         }) {
        SCOPED_TRACE(c.what);
        TFTP_Klient client;
        EXPECT_EQ(Connect(client, c.port, c.folder, c.password), c.code);
        // The client reports itself connected exactly when Init returned kFtpPripojeno.
        EXPECT_EQ(client.Pripojeno(), c.code == kFtpPripojeno);
    }
}

// The watchdog: a server that never answers, and a listing that never comes, end after 5 s.
TEST(FtpKlient, ASilentServerEndsInitAfterFiveSeconds) {
    SilentTcpServer silent;
    TFTP_Klient client;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Connect(client, silent.port()), kFtpChybaPripojeni);
    // A window around the 5 s watchdog, with room for a busy machine.
    EXPECT_GE(clock.elapsed(), 4500);
    EXPECT_LT(clock.elapsed(), 7500);
    EXPECT_FALSE(client.Pripojeno());
}

// Servers that are no FTP servers, or bad ones: each connection attempt ends within the
// watchdog's 5 s as a failed connection, whatever the server sends.
TEST(FtpKlient, HostileServersEndInitAsAFailedConnection) {
    using namespace std::chrono_literals;
    struct Case {
        const char* what;
        std::function<void(int, const std::atomic<bool>&)> talk;
    };
    // Sent up to 300 times after "220-", which opens a multi-line reply that never ends.
    const std::string megabyte(1 << 20, 'x');
    const Case cases[] = {
        {"a web server's answer",
         [](int fd, const std::atomic<bool>& stop) {
             Send(fd, "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/\r\n\r\n", stop);
         }},
        {"garbage bytes",
         [](int fd, const std::atomic<bool>& stop) {
             std::string garbage;
             // A fixed pattern, so each run sends the same 65536 bytes.
             for (int i = 0; i < 65536; ++i) garbage += static_cast<char>((i * 7919) % 256);
             Send(fd, garbage, stop);
         }},
        {"a greeting without end (300 MB)",
         [&megabyte](int fd, const std::atomic<bool>& stop) {
             Send(fd, "220-", stop);
             // Send returns false once the client has dropped the connection, which ends the loop
             // early.
             for (int i = 0; i < 300 && Send(fd, megabyte, stop); ++i) {
             }
         }},
        {"the greeting and then silence",
         [](int fd, const std::atomic<bool>& stop) { Send(fd, "220 Vitejte\r\n", stop); }},
        {"a greeting of one byte a second",
         [](int fd, const std::atomic<bool>& stop) {
             for (const char c : std::string("220 Vitejte na serveru\r\n")) {
                 if (!Send(fd, std::string_view(&c, 1), stop)) return;
                 // Up to 1 s per byte in 50 ms steps, so stop is still seen; the 24-byte greeting
                 // would take about 24 s, well past the watchdog.
                 for (int i = 0; i < 20 && !stop.load(); ++i) std::this_thread::sleep_for(50ms);
             }
         }},
        {"a login refused with an odd code",
         [](int fd, const std::atomic<bool>& stop) {
             Send(fd, "220 ok\r\n", stop);
             char buffer[256];
             pollfd p{fd, POLLIN, 0};
             // Waits up to 2 s for the client's first command before answering it with the odd
             // code.
             if (::poll(&p, 1, 2000) > 0 && ::recv(fd, buffer, sizeof buffer, 0) > 0)
                 Send(fd, "999 \xff\xfe\r\n", stop);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostileServer server(c.talk);
        TFTP_Klient client;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(Connect(client, server.port()), kFtpChybaPripojeni);
        // Only an upper bound: some of these cases fail at once.
        EXPECT_LT(clock.elapsed(), 7500);
        EXPECT_FALSE(client.Pripojeno());
    }
}

TEST(FtpKlient, AStalledListingEndsAfterFiveSecondsAndDropsTheConnection) {
    TestFtpFaults faults;
    // The server never finishes a name list; the listing returns 2 after the watchdog and the
    // connection is dropped.
    faults.stallNameList = true;
    TestFtpServer server(faults);
    server.write("www/soft_update/hlasovnik/update.ini", "");
    TFTP_Klient client;
    ASSERT_EQ(Connect(client, server.port()), kFtpPripojeno);
    QElapsedTimer clock;
    clock.start();
    TFTP_SeznamSouboru files;
    EXPECT_EQ(client.SeznamSouboru(&files), 2);
    EXPECT_GE(clock.elapsed(), 4500);
    EXPECT_LT(clock.elapsed(), 7500);
    EXPECT_FALSE(client.Pripojeno());
    // true is failure here: with the connection dropped, no download is possible.
    EXPECT_TRUE(client.FromFTP("update.ini", TempDir() / "x", 0));
}

TEST(FtpKlient, DownloadsOnlyTheListedSizeAndKeepsTheOldFileOtherwise) {
    TestFtpServer server;
    const std::string content(100000, 'n');
    server.write("www/soft_update/hlasovnik/data.bin", content);
    TempDir local;
    const fs::path target = local.write("data.bin", "old");

    TFTP_Klient client;
    ASSERT_EQ(Connect(client, server.port()), kFtpPripojeno);
    // One byte short and one byte over are both refused, and the old content stays.
    for (const std::int64_t wrong : {99999, 100001}) {
        SCOPED_TRACE(wrong);
        EXPECT_TRUE(client.FromFTP("data.bin", target, wrong));
        EXPECT_EQ(ReadBytes(target), "old");
    }
    EXPECT_TRUE(client.FromFTP("missing.bin", target, 3));
    EXPECT_EQ(ReadBytes(target), "old");
    // false is success; only the exact listed size replaces the target.
    EXPECT_FALSE(client.FromFTP("data.bin", target, 100000));
    EXPECT_EQ(ReadBytes(target), content);
    // The one entry left is the target itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(local.path()), fs::directory_iterator()), 1)
        << "no partial file left beside the target";
}

// A server that keeps sending a little (1000 bytes a second) never stalls; the download is given
// up once it stays below the floor rate for the stall limit, the old file kept.
TEST(FtpKlient, ADownloadBelowTheFloorRateIsGivenUpAndKeepsTheOldFile) {
    TestFtpFaults faults;
    // 1000 bytes a second over 200000 bytes would take 200 s.
    faults.trickleRate = 1000;
    TestFtpServer server(faults);
    server.write("www/soft_update/hlasovnik/hlasovnik", std::string(200000, 'n'));
    TempDir local;
    const fs::path target = local.write("hlasovnik", "old");
    // Class-wide limits; the second one, the time allowed below the floor rate, drops to 2 s here.
    TFTP_Klient::NastavitLimity(std::chrono::milliseconds(5000), std::chrono::milliseconds(2000));
    TFTP_Klient client;
    ASSERT_EQ(Connect(client, server.port()), kFtpPripojeno);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(client.FromFTP("hlasovnik", target, 200000));
    // 2 s below the floor, with room for a busy machine; at the trickle's rate it takes 200 s.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(local.path()), fs::directory_iterator()), 1);
    // Puts back the values the other tests expect, since the limits outlive this client.
    TFTP_Klient::NastavitLimity(std::chrono::milliseconds(5000), std::chrono::milliseconds(30000));
}

TEST(FtpKlient, UploadsMakesFoldersAndChangesIntoThem) {
    TestFtpServer server;
    const fs::path home = server.root() / "www/soft_update/hlasovnik";
    server.write("www/soft_update/hlasovnik/update.ini", "");
    TempDir local;
    const fs::path file = local.write("pc_ftp.log", std::string(5000, 'l'));

    TFTP_Klient client;
    ASSERT_EQ(Connect(client, server.port()), kFtpPripojeno);
    // A missing folder gives 1, a successful change 0.
    EXPECT_EQ(client.ZmenitAdresar("log"), 1) << "no such folder yet";
    EXPECT_EQ(client.VytvoritAdresarNaFTP("log"), 0);
    EXPECT_TRUE(fs::is_directory(home / "log"));
    // Creating a folder that already exists gives 1.
    EXPECT_EQ(client.VytvoritAdresarNaFTP("log"), 1) << "it exists";
    ASSERT_EQ(client.ZmenitAdresar("log"), 0);
    // false is success, as for FromFTP; 5000 is the size of the file.
    EXPECT_FALSE(client.ToFTP(file, "pc_ftp.log", 5000));
    EXPECT_EQ(ReadBytes(home / "log/pc_ftp.log"), ReadBytes(file));
    ASSERT_EQ(client.ZmenitAdresar(".."), 0);
    TFTP_SeznamSouboru files;
    ASSERT_EQ(client.SeznamSouboru(&files), 0);
    // Back in the update folder, only update.ini is a file; log is left out of the file listing.
    EXPECT_EQ(Sorted(files), (Entries{{"update.ini", 0}}));
    // A local file that does not exist makes the upload fail.
    EXPECT_TRUE(client.ToFTP(local / "missing.log", "x.log", 1));
}

// A server that offers TLS gets it (this one refuses a plain login); its certificate is checked,
// so an untrusted one ends the connection instead of falling back to plain FTP.
TEST(FtpKlient, UsesTlsWhenTheServerOffersItAndChecksTheCertificate) {
    TestFtpFaults faults;
    // With a certificate the test server offers TLS and refuses a plain login.
    faults.tlsCertificate = (TestDataDir() / "update/fixtures/ftp_tls.pem").string();
    TestFtpServer server(faults);
    server.write("www/soft_update/hlasovnik/data.bin", "t");
    {
        TFTP_Klient client;
        EXPECT_EQ(Connect(client, server.port()), kFtpChybaPripojeni) << "untrusted certificate";
    }
    // Trusting the matching certificate lets the TLS connection through. An empty path at the end
    // resets the setting for later tests.
    TFTP_Klient::NastavitCertifikaty(TestDataDir() / "update/fixtures/ftp_tls.crt");
    TFTP_Klient client;
    EXPECT_EQ(Connect(client, server.port()), kFtpPripojeno);
    TFTP_Klient::NastavitCertifikaty({});
}
