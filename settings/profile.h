#pragma once
// A Windows profile (INI) file held in memory, read and changed with the rules of the Windows
// private-profile functions, so a file written here reads the same there and the other way round:
// - section and key names compare without regard to case (Windows-1250 letters included) and
//   without the blanks around them;
// - the first section of a name and the first key of a name in it win;
// - values lose the blanks around them and one pair of matching enclosing quotes;
// - lines without '=' and keys before the first section are not keys;
// - writing a key replaces the value of the first such key in place, adds a missing key after the
//   last line of its section and a missing section at the end; every other line stays as it was.
// Text is Windows-1250 bytes; lines end in CR LF when written, or each as it was read when asked.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TProfile {
public:
    TProfile() = default;
    // Takes the bytes of a file; LF, CR LF and CR all end a line.
    static TProfile Parse(std::string_view bytes);

    enum class LineEnds {
        CrLf,   // every line ended by CR LF
        AsRead, // every line read keeps its own end, and a file that ended without one still
                // does; a line added ends as the file's first line did (CR LF in an empty file)
    };
    // The file's bytes. Read with AsRead and left unchanged, they are the bytes parsed.
    std::string Serialize(LineEnds ends = LineEnds::CrLf) const;

    // The value, or nothing when the section or key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // Decimal text (or 0x/$ hexadecimal) of the whole value; `def` when missing, empty or not
    // a number in the 32-bit range.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t def) const;
    // True when the stored integer is not zero.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // CR and LF inside a value become blanks, so one value stays one line; a value with blanks at
    // its ends or enclosed in quotes is written in double quotes, so it reads back the same.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    struct Range {
        std::size_t header; // line of "[name]"
        std::size_t end;    // one past the section's last line
    };
    std::optional<Range> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;

    // Adds a line before `at`; its end is the file's usual one.
    void InsertLine(std::size_t at, std::string line);

    std::vector<std::string> lines_;
    // Each line's end as read ("" for a line added, and for a last line that had none).
    std::vector<std::string> ends_;
    std::string usualEnd_ = "\r\n"; // the end of the first line read that had one
    bool endedWithLineEnd_ = true;  // the bytes read ended with a line end (or were empty)
};

// Integer text as the profile readers take it; nothing when it is not a number in range.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);
