/*
 * Checks the Linux path helpers: program and temporary folders, Windows placeholders, splitting
 * and cleaning names, creating folders, numbered work folders and files, deleting trees, file
 * sizes, and removing work folders whose owning process has ended. TmpDirGuard points TMPDIR
 * elsewhere for one scope. OwnedBy and StartOfThisProcess build owner records in the same "pid
 * start" form the new work folder is expected to contain.
 */
#include "common/paths.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Points TMPDIR somewhere else for the life of the object.
class TmpDirGuard {
public:
    // saved_ records the old value, or its absence, so the destructor can restore it or unset the
    // variable exactly.
    explicit TmpDirGuard(const std::string& value) {
        if (const char* old = std::getenv("TMPDIR")) saved_ = old;
        setenv("TMPDIR", value.c_str(), 1);
    }
    ~TmpDirGuard() {
        if (saved_)
            setenv("TMPDIR", saved_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> saved_;
};

TEST(Paths, ProgramAndTemporaryFolders) {
    std::error_code ec;
    // The default comes from /proc/self/exe. SetProgramFolder overrides it, and nullopt restores
    // the default.
    EXPECT_EQ(ProgramFolder(), fs::read_symlink("/proc/self/exe", ec).parent_path());
    SetProgramFolder("/somewhere/else");
    EXPECT_EQ(ProgramFolder(), "/somewhere/else");
    SetProgramFolder(std::nullopt);
    {
        // Trailing slashes are dropped, and an empty TMPDIR falls back to /tmp.
        TmpDirGuard tmp("/var/tmp//");
        EXPECT_EQ(TempFolder(), "/var/tmp");
    }
    {
        TmpDirGuard tmp("");
        EXPECT_EQ(TempFolder(), "/tmp");
    }
    EXPECT_EQ(WindowsFolder(), "");
    // The placeholder matches in any letter case, and a leading "C:" goes away with it.
    // %SystemRoot% expands to nothing, and paths without a placeholder pass through unchanged.
    EXPECT_EQ(ExpandProgramFiles("%ProgramFiles%/MySQL/bin"), "/usr/MySQL/bin");
    EXPECT_EQ(ExpandProgramFiles("C:%PROGRAMFILES%"), "/usr");
    EXPECT_EQ(ExpandSystemRoot("%SystemRoot%/notepad"), "/notepad");
    EXPECT_EQ(ExpandSystemRoot("/usr/bin/gedit"), "/usr/bin/gedit");
}

TEST(Paths, PartsOfAPath) {
    // A lone "/" strips down to an empty string.
    EXPECT_EQ(StripTrailingBackslashes("/tmp/a///"), "/tmp/a");
    EXPECT_EQ(StripTrailingBackslashes("/"), "");
    // Only the last path component can hold the extension, so "a.b/c" has none.
    EXPECT_EQ(FileExtensionNoDot("log/pc_ftp.log"), "log");
    EXPECT_EQ(FileExtensionNoDot("a.b/c"), "");
    EXPECT_EQ(FileExtensionNoDot("a.tar.gz"), "gz");
    EXPECT_EQ(ChangeExtension("log/pc_ftp.log", "000"), "log/pc_ftp.000");
    EXPECT_EQ(ChangeExtension("log/pc_ftp.log", ".001"), "log/pc_ftp.001");
    EXPECT_EQ(ChangeExtension("a.b/c", "txt"), "a.b/c.txt");
    EXPECT_EQ(FilePart("/opt/h/update.dat"), "update.dat");
    EXPECT_EQ(FilePart("update.dat"), "update.dat");
    EXPECT_EQ(FolderPart("/opt/h/update.dat"), "/opt/h/");
    EXPECT_EQ(FolderPart("update.dat"), "");
    EXPECT_EQ(SanitizeFileName(R"(a?b*c/d"e<f>g|h\i:j)"), "abcdefghij");
    EXPECT_EQ(SanitizeFileName(R"(/tmp/a?b\c:d)", true), R"(/tmp/ab\c:d)");
}

TEST(Paths, ForceFolders) {
    TempDir dir;
    // Returns 0 when the folder is made or already exists, 1 for an empty path, and 2 when a
    // component is a file.
    EXPECT_EQ(ForceFolders(dir / "a/b/c"), 0);
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    EXPECT_EQ(ForceFolders(dir / "a/b/c"), 0); // already there
    EXPECT_EQ(ForceFolders(""), 1);
    dir.write("file", "x");
    EXPECT_EQ(ForceFolders(dir / "file/sub"), 2);
}

// A file with the wanted name counts as taken, so numbering goes on with (2) and (3), with or
// without a trailing slash on the base. "a/b?" is cleaned to "ab", and a name that cleans to
// nothing becomes "_".
TEST(Paths, CreateWorkFolderTakesTheFirstFreeName) {
    TempDir dir;
    dir.write("hlasovnik_exe", ""); // a file of that name is in the way
    fs::path folder;
    EXPECT_EQ(CreateWorkFolder(dir.path(), "hlasovnik_exe", true, "", folder), 0);
    EXPECT_EQ(folder, dir / "hlasovnik_exe(2)");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(CreateWorkFolder(dir.path().string() + "/", "hlasovnik_exe", true, "", folder), 0);
    EXPECT_EQ(folder, dir / "hlasovnik_exe(3)");
    // Without `create` nothing is made; the name is cleaned; "*" stands for "tmp".
    EXPECT_EQ(CreateWorkFolder(dir / "new/base", "a/b?", false, "*", folder), 0);
    EXPECT_EQ(folder, dir / "new/base/ab.tmp");
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::is_directory(dir / "new/base")); // the base itself is made
    EXPECT_EQ(CreateWorkFolder(dir.path(), "???", false, "", folder), 0);
    EXPECT_EQ(folder, dir / "_");
}

// A base that is empty, cannot be written, or lies under a file moves the folder into TMPDIR, and
// numbering continues there. When TMPDIR is unusable too, the result is 1 and folder is cleared.
TEST(Paths, CreateWorkFolderFallsBackToTheTemporaryFolder) {
    TempDir dir, tmp;
    TmpDirGuard guard(tmp.path().string());
    fs::path folder;
    // An empty base, one on a kernel file system and one that cannot be made all use TMPDIR.
    EXPECT_EQ(CreateWorkFolder("", "w", true, "", folder), 0);
    EXPECT_EQ(folder, tmp / "w");
    EXPECT_EQ(CreateWorkFolder("/proc/self", "w", true, "", folder), 0);
    EXPECT_EQ(folder, tmp / "w(2)");
    dir.write("file", "");
    EXPECT_EQ(CreateWorkFolder(dir / "file/sub", "w", true, "", folder), 0);
    EXPECT_EQ(folder, tmp / "w(3)");
    // No usable temporary folder either.
    TmpDirGuard broken((dir / "file/tmp").string());
    EXPECT_EQ(CreateWorkFolder(dir / "file/sub", "w", true, "", folder), 1);
    EXPECT_TRUE(folder.empty());
}

// Files are numbered with "_2", "_3". When create is true an empty file is made; otherwise only
// the free name is returned.
TEST(Paths, CreateWorkFileNumbersWithUnderscore) {
    TempDir dir;
    fs::path file;
    EXPECT_EQ(CreateWorkFile(dir.path(), "albert", true, "jpg", file), 0);
    EXPECT_EQ(file, dir / "albert.jpg");
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(CreateWorkFile(dir.path(), "albert", true, "jpg", file), 0);
    EXPECT_EQ(file, dir / "albert_2.jpg");
    EXPECT_EQ(CreateWorkFile(dir.path(), "albert", false, "jpg", file), 0);
    EXPECT_EQ(file, dir / "albert_3.jpg");
    EXPECT_FALSE(fs::exists(file));
}

// A read-only file and a read-only folder are still removed, and the symlink is removed without
// its target. An empty path gives 0 and a missing one −1.
TEST(Paths, DeleteFolderTree) {
    TempDir dir;
    const fs::path root = dir / "work";
    fs::create_directories(root / "a/b");
    std::ofstream(root / "a/b/f.txt") << "x";
    std::ofstream(root / "g.txt") << "y";
    fs::permissions(root / "g.txt", fs::perms::owner_read); // write-protected file
    fs::permissions(root / "a/b", fs::perms::owner_read | fs::perms::owner_exec); // and folder
    fs::create_symlink(dir.path(), root / "link"); // a link is removed, not followed
    EXPECT_EQ(DeleteFolderTree(root), 0);
    EXPECT_FALSE(fs::exists(root));
    EXPECT_TRUE(fs::exists(dir.path()));
    EXPECT_EQ(DeleteFolderTree(""), 0);
    EXPECT_EQ(DeleteFolderTree(dir / "missing"), -1);
}

TEST(Paths, DeleteFolderTreeCountsWhatStays) {
    // Nobody, root included, can delete the kernel's files: they are counted and the folder stays.
    const fs::path kernel = "/proc/self/fdinfo";
    EXPECT_GT(DeleteFolderTree(kernel), 0);
    EXPECT_TRUE(fs::is_directory(kernel));
}

// Gives −1 for a missing path or one below a file, and −2 for a folder.
TEST(Paths, FileSizeOf) {
    TempDir dir;
    EXPECT_EQ(FileSizeOf(dir.write("five", "12345")), 5);
    EXPECT_EQ(FileSizeOf(dir.write("empty", "")), 0);
    EXPECT_EQ(FileSizeOf(dir / "missing"), -1);
    EXPECT_EQ(FileSizeOf(dir / "five/below"), -1);
    EXPECT_EQ(FileSizeOf(dir.path()), -2);
}

} // namespace

namespace {

// Makes `folder` look like a working folder of the process `pid` started at `start`.
void OwnedBy(const fs::path& folder, long pid, const std::string& start) {
    fs::create_directories(folder);
    std::ofstream(folder / kWorkFolderOwnerFile) << pid << ' ' << start << '\n';
}

// The command name in /proc/self/stat may hold spaces or parentheses, so parsing starts two
// characters after the last ')'. The next token is field 3, and reading on to field 22 leaves the
// process start time in field.
std::string StartOfThisProcess() {
    std::ifstream stat("/proc/self/stat");
    std::string text;
    std::getline(stat, text);
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;
    return field;
}

// Expected outcomes: own pid with a different start time counts as ended; (2) is running; (3) has
// no such process; (4) has no owner and is old; (5) has no owner and is new; the last two folders
// have other names. The ended and old ones are removed, and the first freed name, hlasovnik_exe,
// is reused for the new folder.
TEST(Paths, WorkFoldersOfEndedProcessesAreRemovedBeforeANewOne) {
    TempDir base;
    const long self = static_cast<long>(getpid());
    const std::string start = StartOfThisProcess();
    OwnedBy(base / "hlasovnik_exe", self, std::to_string(std::stoull(start) + 1)); // number reused
    OwnedBy(base / "hlasovnik_exe(2)", self, start);                               // running
    OwnedBy(base / "hlasovnik_exe(3)", 999999999, start);                          // ended
    fs::create_directories(base / "hlasovnik_exe(4)/sub");                         // no owner, old
    // Backdating by five minutes makes this ownerless folder count as old rather than half-made.
    fs::last_write_time(base / "hlasovnik_exe(4)",
                        fs::file_time_type::clock::now() - std::chrono::minutes(5));
    fs::create_directories(base / "hlasovnik_exe(5)");    // no owner, being made just now
    OwnedBy(base / "hlasovnik_exe(x)", 999999999, start); // another name
    OwnedBy(base / "jiny(2)", 999999999, start);

    fs::path made;
    ASSERT_EQ(CreateWorkFolder(base.path(), "hlasovnik_exe", true, "", made), 0);
    EXPECT_EQ(made, base / "hlasovnik_exe");
    // The new folder names its owner: this process.
    std::ifstream owner(made / kWorkFolderOwnerFile);
    long pid = 0;
    std::string started;
    owner >> pid >> started;
    EXPECT_EQ(pid, self);
    EXPECT_EQ(started, start);
    for (const char* gone : {"hlasovnik_exe(3)", "hlasovnik_exe(4)"})
        EXPECT_FALSE(fs::exists(base / gone)) << gone;
    for (const char* kept : {"hlasovnik_exe(2)", "hlasovnik_exe(5)", "hlasovnik_exe(x)", "jiny(2)"})
        EXPECT_TRUE(fs::exists(base / kept)) << kept;
}

} // namespace
