#pragma once
// Windows-1250 text: the encoding of every program string.
//
// Czech literals are written in UTF-8 and turned into Windows-1250 at compile time with the
// `_cz` literal:  std::string title = std::string("Chyba při čtení"_cz);
// Conversions at the Qt, file-system and command-line boundaries go through the functions below.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

class QString;

namespace cp1250 {

// Unicode code point of each byte 0x80..0xFF (0 where the code page has no character).
// clang-format off
inline constexpr std::array<char16_t, 128> kHighTable = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};
// clang-format on

// The byte for a code point, or -1 when Windows-1250 lacks it.
constexpr int ByteForCodePoint(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHighTable.size(); ++i)
        if (kHighTable[i] != 0 && kHighTable[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

// Compile-time UTF-8 to Windows-1250 for literals. A character outside the code page or broken
// UTF-8 stops the compilation.
template <std::size_t N> struct Literal {
    char utf8[N]{};
    consteval Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) utf8[i] = s[i];
    }
};

template <std::size_t N> struct Converted {
    std::array<char, N> bytes{};
    std::size_t size = 0;
};

template <std::size_t N> consteval Converted<N> ConvertLiteral(const char (&s)[N]) {
    Converted<N> out;
    std::size_t i = 0;
    const std::size_t len = N - 1;
    while (i < len) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        int extra = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            throw "invalid UTF-8 in a _cz literal";
        }
        if (i + extra >= len) throw "truncated UTF-8 in a _cz literal";
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) throw "invalid UTF-8 in a _cz literal";
            cp = (cp << 6) | (c & 0x3F);
        }
        const int byte = ByteForCodePoint(cp);
        if (byte < 0) throw "character outside Windows-1250 in a _cz literal";
        out.bytes[out.size++] = static_cast<char>(byte);
        i += 1 + extra;
    }
    return out;
}

template <Literal L> struct Storage {
    static constexpr Converted<sizeof(L.utf8)> value = ConvertLiteral(L.utf8);
};

// Upper-case table of the code page: ASCII and the Czech (and other Central European) letters.
constexpr unsigned char UpperByte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A:
        return 0x8A; // š
    case 0x9C:
        return 0x8C; // ś
    case 0x9D:
        return 0x8D; // ť
    case 0x9E:
        return 0x8E; // ž
    case 0x9F:
        return 0x8F; // ź
    case 0xB3:
        return 0xA3; // ł
    case 0xB9:
        return 0xA5; // ą
    case 0xBA:
        return 0xAA; // ş
    case 0xBE:
        return 0xBC; // ľ
    case 0xBF:
        return 0xAF; // ż
    default:
        break;
    }
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    return c;
}

constexpr unsigned char LowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8D:
        return 0x9D;
    case 0x8E:
        return 0x9E;
    case 0x8F:
        return 0x9F;
    case 0xA3:
        return 0xB3;
    case 0xA5:
        return 0xB9;
    case 0xAA:
        return 0xBA;
    case 0xBC:
        return 0xBE;
    case 0xAF:
        return 0xBF;
    default:
        break;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    return c;
}

} // namespace cp1250

// "Dobrý den"_cz is the Windows-1250 form of the text, as a view of static storage.
#if defined(__clang__)
// clang (14) crashes when it prints an expression holding a literal operator template with a
// class parameter, as it does in the notes of a failed constant evaluation; for clang the literal
// takes its characters as a pack instead (a GNU extension both compilers know).
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
template <typename Char, Char... C> constexpr std::string_view operator""_cz() {
    static_assert(std::is_same_v<Char, char>, "a _cz literal is a plain string literal");
    constexpr const auto& v =
        cp1250::Storage<cp1250::Literal<sizeof...(C) + 1>({C..., '\0'})>::value;
    return std::string_view(v.bytes.data(), v.size);
}
#pragma clang diagnostic pop
#else
template <cp1250::Literal L> constexpr std::string_view operator""_cz() {
    constexpr const auto& v = cp1250::Storage<L>::value;
    return std::string_view(v.bytes.data(), v.size);
}
#endif

// Upper-cased copy using the Windows-1250 letter table.
std::string UpperCz(std::string_view text);
std::string LowerCz(std::string_view text);

// Conversions through iconv. Utf8ToCp1250 replaces characters the code page lacks by "?";
// `ok` (when given) tells whether the input was valid UTF-8.
std::string Utf8ToCp1250(std::string_view utf8, bool* ok = nullptr);
// Utf8ToCp1250 of valid UTF-8 within the text's own storage (the result is never longer), for
// pages too large to hold twice; false, with the text unchanged, when it is not valid UTF-8.
bool Utf8ToCp1250InPlace(std::string& text);
std::string Cp1250ToUtf8(std::string_view text);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Qt boundary.
QString ToQString(std::string_view text);
std::string FromQString(const QString& text);
