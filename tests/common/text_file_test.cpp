#include "temp_dir.h"
#include "text_file.h"

#include <gtest/gtest.h>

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
