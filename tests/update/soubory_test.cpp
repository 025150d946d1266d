#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"
#include "tests/update/update_site.h"
#include "update/soubory.h"

namespace fs = std::filesystem;

// A program that runs keeps reading the file it started from: the new version must arrive as a
// new file under the name, never as a rewrite of the old one.
TEST(Soubory, ReplacingLeavesTheOldFileIntactForWhoeverHasItOpen) {
    TempDir dir;
    const fs::path target = dir.write("hlasovnik.ex_", std::string(100000, 'o'));
    const fs::path source = dir.write("new", "new version");
    ::chmod(target.c_str(), 0750);
    const int reader = ::open(target.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    ASSERT_TRUE(NahraditSouborAtomicky(source, target, false));
    EXPECT_EQ(ReadBytes(target), "new version");
    std::string seen(100000, '\0');
    EXPECT_EQ(::pread(reader, seen.data(), seen.size(), 0), 100000);
    EXPECT_EQ(seen, std::string(100000, 'o'));
    ::close(reader);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, static_cast<fs::perms>(0750));
    EXPECT_FALSE(fs::exists(DocasnyNazev(target)));

    // A new file takes the source's permissions, executable when asked.
    ::chmod(source.c_str(), 0644);
    ASSERT_TRUE(NahraditSouborAtomicky(source, dir / "update.dat", true));
    EXPECT_EQ(fs::status(dir / "update.dat").permissions() & fs::perms::mask,
              static_cast<fs::perms>(0755));
    // A missing source leaves the target as it was.
    EXPECT_FALSE(NahraditSouborAtomicky(dir / "missing", target, false));
    EXPECT_EQ(ReadBytes(target), "new version");
}

TEST(Soubory, FoldersDatesAndTexts) {
    TempDir dir;
    EXPECT_EQ(VytvoritAdresar(""), 1);
    EXPECT_EQ(VytvoritAdresar(dir / "a/b/c///"), 0);
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    EXPECT_EQ(VytvoritAdresar(dir / "a/b/c"), 0);
    dir.write("file", "x");
    EXPECT_EQ(VytvoritAdresar(dir / "file/sub/last"), 2);
    EXPECT_EQ(VytvoritAdresar(dir / "file"), 3);

    dir.write("a/b/c/f.txt", "1");
    dir.write("a/g.txt", "2");
    EXPECT_EQ(SmazatAdresar(dir / "a"), 0);
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_EQ(SmazatAdresar(dir / "a"), -1);

    EXPECT_EQ(DatumSouboru(dir / "missing"), "0000-00-00");
    SetFileDate(dir / "file", "2016-05-02");
    EXPECT_EQ(DatumSouboru(dir / "file"), "2016-05-02");

    std::string text = "stale";
    dir.write("update.ini", "a=1\r\nb=2\nc=3");
    EXPECT_EQ(PrecistTextZeSouboru(dir / "update.ini", text), 0);
    EXPECT_EQ(text, "a=1\r\nb=2\r\nc=3");
    EXPECT_EQ(PrecistTextZeSouboru(dir / "missing", text), 1);
    EXPECT_EQ(PrecistTextZeSouboru(dir.path(), text), 2);
}
