#include "common/cp1250.h"

#include <QString>
#include <algorithm>
#include <cstring>

namespace {

// The code point of the well-formed UTF-8 sequence at `at` (at most `left` bytes) and its length;
// a length of 0 when no well-formed sequence starts there (no overlong form, surrogate or code
// point beyond U+10FFFF).
struct Decoded {
    char32_t cp = 0;
    std::size_t length = 0;
};

Decoded DecodeUtf8(const unsigned char* at, std::size_t left) {
    const unsigned char b = at[0];
    if (b < 0x80) return {b, 1};
    std::size_t length;
    char32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        cp = b & 0x07;
    } else {
        return {};
    }
    if (length > left) return {};
    for (std::size_t k = 1; k < length; ++k) {
        if ((at[k] & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (at[k] & 0x3F);
    }
    if ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return {};
    return {cp, length};
}

// The Windows-1250 byte of each code point from U+00A0 to U+2122 the code page has (0 elsewhere
// and for the rest), made once from the code page's table.
class EncodeTable {
public:
    static constexpr char32_t kFirst = 0xA0;
    static constexpr char32_t kLast = 0x2122;

    EncodeTable() {
        for (std::size_t i = 0; i < cp1250::kHighTable.size(); ++i) {
            const char32_t cp = cp1250::kHighTable[i];
            if (cp >= kFirst && cp <= kLast)
                bytes_[cp - kFirst] = static_cast<unsigned char>(0x80 + i);
        }
    }
    // The byte, or -1 when the code page lacks the character.
    int Byte(char32_t cp) const {
        if (cp < 0x80) return static_cast<int>(cp);
        if (cp < kFirst || cp > kLast || bytes_[cp - kFirst] == 0) return -1;
        return bytes_[cp - kFirst];
    }

private:
    std::array<unsigned char, kLast - kFirst + 1> bytes_{};
};

const EncodeTable& Encoder() {
    static const EncodeTable table;
    return table;
}

// Converts UTF-8 to Windows-1250 from `in` to `out` (which may be the same storage: the output
// never runs ahead of the input); a character the code page lacks, and each byte that starts no
// well-formed sequence, becomes '?'. Returns the bytes written.
std::size_t EncodeInto(const unsigned char* in, std::size_t size, char* out) {
    const EncodeTable& table = Encoder();
    std::size_t read = 0;
    std::size_t written = 0;
    while (read < size) {
        if (in[read] < 0x80) {
            out[written++] = static_cast<char>(in[read++]);
            continue;
        }
        const Decoded d = DecodeUtf8(in + read, size - read);
        if (d.length == 0) {
            out[written++] = '?';
            ++read;
            continue;
        }
        const int byte = table.Byte(d.cp);
        out[written++] = byte < 0 ? '?' : static_cast<char>(byte);
        read += d.length;
    }
    return written;
}

} // namespace

std::string UpperCz(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(cp1250::UpperByte(static_cast<unsigned char>(c)));
    return out;
}

std::string LowerCz(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(cp1250::LowerByte(static_cast<unsigned char>(c)));
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length =
            data[i] < 0x80 ? 1 : DecodeUtf8(data + i, bytes.size() - i).length;
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string Utf8ToCp1250(std::string_view utf8, bool* ok) {
    if (ok) *ok = IsValidUtf8(utf8);
    std::string out(utf8.size(), '\0');
    out.resize(
        EncodeInto(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), out.data()));
    return out;
}

bool Utf8ToCp1250InPlace(std::string& text) {
    if (!IsValidUtf8(text)) return false;
    text.resize(
        EncodeInto(reinterpret_cast<const unsigned char*>(text.data()), text.size(), text.data()));
    return true;
}

std::string Cp1250ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        const char16_t cp = b < 0x80 ? b : cp1250::kHighTable[b - 0x80];
        if (b >= 0x80 && cp == 0) {
            out.push_back('?');
        } else if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

QString ToQString(std::string_view text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.append(QChar(b));
        } else {
            const char16_t cp = cp1250::kHighTable[b - 0x80];
            out.append(QChar(cp != 0 ? cp : u'?'));
        }
    }
    return out;
}

std::string FromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        const int byte = cp1250::ByteForCodePoint(ch.unicode());
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
}
