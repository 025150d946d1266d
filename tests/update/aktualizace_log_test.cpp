/*
 * Tests the update log writer with a temporary program folder and a frozen clock. An overgrown log
 * is moved to the first free number before a new header is written. Lines written while the log is
 * open get a bullet and the time, and writes before opening or after closing are refused. Closing
 * the log with an FTP client uploads it into the server's log folder.
 */
#include <gtest/gtest.h>

#include "common/cp1250.h"
#include "common/datetime.h"
#include "common/identity.h"
#include "common/paths.h"
#include "tests/update/update_site.h"
#include "update/aktualizace_log.h"
#include "update/ftp_klient.h"

namespace fs = std::filesystem;

namespace {

std::string LogName() {
    // ComputerName() is CP1250 text, so it is converted to UTF-8 to build the file name.
    return Cp1250ToUtf8(ComputerName()) + "_ftp.log";
}

class FixedClock {
public:
    // Freezes the clock for as long as the object lives, so the header and bullet times are known.
    // The destructor gives back the real clock.
    FixedClock() { SetClock(EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 3)); }
    ~FixedClock() { SetClock(std::nullopt); }
};

} // namespace

TEST(AktualizaceLog, MovesAnOvergrownLogToTheFirstFreeNumberAndStartsANewOne) {
    struct Case {
        std::size_t size;
        bool movedAside;
    };
    // One byte either side of the limit: a 1,000,000-byte log is appended to, while a
    // 1,000,001-byte one is moved aside.
    for (const Case c : {Case{1'000'000, false}, Case{1'000'001, true}}) {
        SCOPED_TRACE(c.size);
        TempDir program;
        SetProgramFolder(program.path());
        const fs::path log = program / "log" / LogName();
        // .000 is already taken, so a moved log must land in .001, the first free number.
        const fs::path first = program / "log" / (Cp1250ToUtf8(ComputerName()) + "_ftp.000");
        const fs::path second = program / "log" / (Cp1250ToUtf8(ComputerName()) + "_ftp.001");
        fs::create_directories(log.parent_path());
        program.write("log/" + LogName(), std::string(c.size, 'o'));
        program.write("log/" + first.filename().string(), "older");

        const FixedClock clock;
        TAktualizaceSoftware_Logovani writer;
        EXPECT_EQ(writer.OtevritLog(nullptr, nullptr), 0);
        SetProgramFolder(std::nullopt);
        EXPECT_EQ(ReadBytes(first), "older");
        const std::string header =
            "[2026-03-07 09:05:03] [user: " + Cp1250ToUtf8(CurrentUserName()) + "] [Windows: ";
        if (c.movedAside) {
            // The whole old log is moved, so the new log starts with the header.
            EXPECT_EQ(fs::file_size(second), 1'000'001u);
            EXPECT_TRUE(ReadBytes(log).starts_with(header)) << ReadBytes(log);
        } else {
            EXPECT_FALSE(fs::exists(second));
            // The header is appended right after the old million bytes.
            EXPECT_EQ(ReadBytes(log).substr(1'000'000, header.size()), header);
        }
        EXPECT_TRUE(ReadBytes(log).ends_with("] \r\n"));
    }
}

TEST(AktualizaceLog, WritesBulletLinesUntilClosedAndMakesTheLogFolder) {
    TempDir program;
    SetProgramFolder(program.path());
    const FixedClock clock;
    TAktualizaceSoftware_Logovani writer;
    // Returns 1 before opening and after closing, and writes nothing then. The expected text holds
    // only the header and one bullet line.
    EXPECT_EQ(writer.ZapsatDoLogu("before"), 1);
    ASSERT_EQ(writer.OtevritLog(nullptr, nullptr), 0);
    EXPECT_EQ(writer.ZapsatDoLogu("Spuštěn test aktualizace"_cz), 0);
    writer.UzavritLog();
    EXPECT_EQ(writer.ZapsatDoLogu("after"), 1);
    SetProgramFolder(std::nullopt);

    const std::string text = ReadBytes(program / "log" / LogName());
    // Skips the header line. What follows is the bullet line with the frozen time and then an
    // empty line.
    const std::size_t firstLineEnd = text.find("\r\n") + 2;
    EXPECT_EQ(text.substr(firstLineEnd), "     \x95 2026-03-07 09:05:03     " +
                                             std::string("Spuštěn test aktualizace"_cz) +
                                             "\r\n\r\n");
}

// Closing the log uploads it into the server's "log" folder, made when missing and reused when
// there; a second upload replaces the first.
TEST(AktualizaceLog, ClosingUploadsIntoTheServersLogFolder) {
    UpdateSite site;
    site.onServer("update.ini", "");
    for (const bool folderThere : {false, true}) {
        SCOPED_TRACE(folderThere);
        // The first round starts without the folder, and the second finds the one the first round
        // made.
        EXPECT_EQ(fs::is_directory(site.serverFolder() / "log"), folderThere);
        TFTP_Klient client;
        ASSERT_EQ(client.Init("127.0.0.1", TestFtpServer::kUser, kUpdateFolder,
                              TestFtpServer::kPassword, false, nullptr, site.server.port()),
                  0);
        TAktualizaceSoftware_Logovani writer;
        ASSERT_EQ(writer.OtevritLog(&client, nullptr), 0);
        writer.ZapsatDoLogu(folderThere ? "second" : "first");
        // The local path is taken before closing so the upload can be compared with the file left
        // behind.
        const fs::path log = writer.Soubor();
        writer.UzavritLog();
        EXPECT_EQ(ReadBytes(site.serverFolder() / "log" / LogName()), ReadBytes(log));
        // Still in the update folder afterwards.
        TFTP_SeznamSouboru files;
        ASSERT_EQ(client.SeznamSouboru(&files), 0);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].Jmeno, "update.ini");
    }
}
