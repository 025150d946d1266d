#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "common/cp1250.h"
#include "tests/support/ftp_server.h"
#include "tests/support/temp_dir.h"
#include "update/ftp_klient.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "/www/soft_update/hlasovnik/";

int Connect(TFTP_Klient& client, int port, const std::string& folder = kFolder,
            const std::string& password = TestFtpServer::kPassword) {
    return client.Init("127.0.0.1", TestFtpServer::kUser, folder, password, false, nullptr, port);
}

std::vector<std::pair<std::string, std::int64_t>> Sorted(const TFTP_SeznamSouboru& list) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (const TFTP_InfoSoubor& f : list) out.emplace_back(f.Jmeno, f.Velikost);
    std::sort(out.begin(), out.end());
    return out;
}

using Entries = std::vector<std::pair<std::string, std::int64_t>>;

} // namespace

TEST(FtpKlient, ListsFilesWithSizesAndFoldersAndARefusedSizeAsAFolder) {
    TestFtpFaults faults;
    faults.refuseSize = {"refused.txt"};
    TestFtpServer server(faults);
    server.write("www/soft_update/hlasovnik/update.ini", "a=1\r\n");
    server.write("www/soft_update/hlasovnik/big.bin", std::string(70000, 'x'));
    server.write("www/soft_update/hlasovnik/empty.dat", "");
    server.write("www/soft_update/hlasovnik/mezera v názvu.txt", "12");
    server.write("www/soft_update/hlasovnik/refused.txt", "abc");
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
    EXPECT_EQ(client.SeznamSouboru(nullptr), 1);
    client.Odpojit();
    EXPECT_FALSE(client.Pripojeno());
    EXPECT_EQ(client.SeznamSouboru(&files), 2);
}

TEST(FtpKlient, InitCodes) {
    TestFtpServer server;
    server.write("www/soft_update/hlasovnik/update.ini", "");
    SilentTcpServer closedLater;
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
    EXPECT_GE(clock.elapsed(), 4500);
    EXPECT_LT(clock.elapsed(), 7500);
    EXPECT_FALSE(client.Pripojeno());
}

TEST(FtpKlient, AStalledListingEndsAfterFiveSecondsAndDropsTheConnection) {
    TestFtpFaults faults;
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
    for (const std::int64_t wrong : {99999, 100001}) {
        SCOPED_TRACE(wrong);
        EXPECT_TRUE(client.FromFTP("data.bin", target, wrong));
        EXPECT_EQ(ReadBytes(target), "old");
    }
    EXPECT_TRUE(client.FromFTP("missing.bin", target, 3));
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_FALSE(client.FromFTP("data.bin", target, 100000));
    EXPECT_EQ(ReadBytes(target), content);
    EXPECT_EQ(std::distance(fs::directory_iterator(local.path()), fs::directory_iterator()), 1)
        << "no partial file left beside the target";
}

// A server that keeps sending a little (1000 bytes a second) never stalls; the download is given
// up once it stays below the floor rate for the stall limit, the old file kept.
TEST(FtpKlient, ADownloadBelowTheFloorRateIsGivenUpAndKeepsTheOldFile) {
    TestFtpFaults faults;
    faults.trickleRate = 1000;
    TestFtpServer server(faults);
    server.write("www/soft_update/hlasovnik/hlasovnik", std::string(200000, 'n'));
    TempDir local;
    const fs::path target = local.write("hlasovnik", "old");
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
    EXPECT_EQ(client.ZmenitAdresar("log"), 1) << "no such folder yet";
    EXPECT_EQ(client.VytvoritAdresarNaFTP("log"), 0);
    EXPECT_TRUE(fs::is_directory(home / "log"));
    EXPECT_EQ(client.VytvoritAdresarNaFTP("log"), 1) << "it exists";
    ASSERT_EQ(client.ZmenitAdresar("log"), 0);
    EXPECT_FALSE(client.ToFTP(file, "pc_ftp.log", 5000));
    EXPECT_EQ(ReadBytes(home / "log/pc_ftp.log"), ReadBytes(file));
    ASSERT_EQ(client.ZmenitAdresar(".."), 0);
    TFTP_SeznamSouboru files;
    ASSERT_EQ(client.SeznamSouboru(&files), 0);
    EXPECT_EQ(Sorted(files), (Entries{{"update.ini", 0}}));
    EXPECT_TRUE(client.ToFTP(local / "missing.log", "x.log", 1));
}

// A server that offers TLS gets it (this one refuses a plain login); its certificate is checked,
// so an untrusted one ends the connection instead of falling back to plain FTP.
TEST(FtpKlient, UsesTlsWhenTheServerOffersItAndChecksTheCertificate) {
    TestFtpFaults faults;
    faults.tlsCertificate = (TestDataDir() / "update/fixtures/ftp_tls.pem").string();
    TestFtpServer server(faults);
    server.write("www/soft_update/hlasovnik/data.bin", "t");
    {
        TFTP_Klient client;
        EXPECT_EQ(Connect(client, server.port()), kFtpChybaPripojeni) << "untrusted certificate";
    }
    TFTP_Klient::NastavitCertifikaty(TestDataDir() / "update/fixtures/ftp_tls.crt");
    TFTP_Klient client;
    EXPECT_EQ(Connect(client, server.port()), kFtpPripojeno);
    TFTP_Klient::NastavitCertifikaty({});
}
