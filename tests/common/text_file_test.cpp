#include "common/text_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(TextFile, ReadJoinsTheLinesWithCrLfWithoutTheLastOne) {
    TempDir dir;
    const TTextFile read = ReadTextFile(dir.write("a.txt", "prvn\xED\ndruh\xE1\r\n\r\ntret\xED\n"));
    EXPECT_EQ(read.code, 0);
    EXPECT_EQ(read.text, "prvn\xED\r\ndruh\xE1\r\n\r\ntret\xED");
    EXPECT_EQ(ReadTextFile(dir.write("empty.txt", "")).text, "");
}

TEST(TextFile, ReadReportsEachFailureByItsCode) {
    TempDir dir;
    EXPECT_EQ(ReadTextFile(dir / "missing.txt").code, 1);
    EXPECT_EQ(ReadTextFile(dir.path()).code, 2); // a folder cannot be opened as a file
    // The kernel refuses to read this file's first page: a read error after a good open.
    EXPECT_EQ(ReadTextFile("/proc/self/mem").code, 3);
}

TEST(TextFile, OnlyRegularFilesWithinTheLimitAreRead) {
    TempDir dir;
    // A FIFO without a writer would block a plain open for ever.
    const std::filesystem::path fifo = dir / "fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadRegularFile(fifo, 1000).code, 2);
    // A device that never ends, reached through a link.
    const std::filesystem::path zero = dir / "zero.dat";
    std::filesystem::create_symlink("/dev/zero", zero);
    EXPECT_EQ(ReadTextFile(zero).code, 2);
    // A file over the limit is refused whole; one at the limit is read.
    const std::filesystem::path big = dir.write("big.ini", std::string(1001, 'x'));
    const TFileBytes refused = ReadRegularFile(big, 1000);
    EXPECT_EQ(refused.code, 4);
    EXPECT_TRUE(refused.bytes.empty());
    EXPECT_EQ(ReadRegularFile(big, 1001).bytes.size(), 1001u);
    EXPECT_EQ(ReadRegularFile(dir / "missing" / "a.ini", 10).code, 1);
}

TEST(TextFile, WriteAddsOneLineBreakAndReadGivesTheTextBack) {
    TempDir dir;
    const std::string text = "Dobr\xFD den\r\n\x9A\x9E";
    EXPECT_EQ(WriteTextFile(dir / "out.txt", text), 0);
    EXPECT_EQ(ReadBytes(dir / "out.txt"), text + "\r\n");
    EXPECT_EQ(ReadTextFile(dir / "out.txt").text, text);
    EXPECT_EQ(WriteTextFile(dir / "out.txt", "kratsi"), 0); // overwritten, not appended
    EXPECT_EQ(ReadBytes(dir / "out.txt"), "kratsi\r\n");
}

TEST(TextFile, WriteReportsEachFailureByItsCode) {
    TempDir dir;
    EXPECT_EQ(WriteTextFile(dir / "no-such-folder" / "out.txt", "x"), 1);
    EXPECT_EQ(WriteTextFile("/dev/full", "x"), 2); // the device is always out of space
}
