#include "common/cp1250.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

// Owns an iconv descriptor for one conversion.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts the whole input; each input sequence the target cannot take is replaced by
    // `replacement` and skipped by `skip(position)` bytes.
    template <typename Skip> std::string run(std::string_view in, char replacement, Skip skip) {
        std::string out;
        if (!valid()) return out;
        out.reserve(in.size() + in.size() / 2 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[4096];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) continue;
                // EILSEQ or EINVAL: replace the offending sequence and go on.
                out.push_back(replacement);
                const size_t n = std::min(srcLeft, skip(src, srcLeft));
                src += n;
                srcLeft -= n;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

    // Converts the text into its own storage, for a conversion whose output never takes more
    // bytes than its input (UTF-8 to a single-byte code page): each piece goes through a small
    // buffer and is written back behind what has been read. Each input sequence the target cannot
    // take is replaced by `replacement` and skipped by `skip(position)` bytes.
    template <typename Skip> void runInPlace(std::string& text, char replacement, Skip skip) {
        if (!valid()) return;
        std::size_t read = 0;
        std::size_t written = 0;
        char buffer[4096];
        while (read < text.size()) {
            char* const start = text.data() + read;
            char* src = start;
            size_t srcLeft = std::min(text.size() - read, sizeof buffer);
            const bool toEnd = srcLeft == text.size() - read;
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            size_t produced = static_cast<size_t>(dst - buffer);
            size_t consumed = static_cast<size_t>(src - start);
            // A sequence the piece cuts in two is read again with the next piece; one that the
            // target lacks, or that the text ends in, is replaced.
            if (r == static_cast<size_t>(-1) && (errno == EILSEQ || toEnd || consumed == 0)) {
                buffer[produced++] = replacement;
                consumed += std::min(text.size() - read - consumed, skip(src, srcLeft));
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
            std::memmove(text.data() + written, buffer, produced);
            written += produced;
            read += consumed;
        }
        text.resize(written);
    }

private:
    iconv_t cd_;
};

size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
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
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        char32_t cp;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += len;
    }
    return true;
}

std::string Utf8ToCp1250(std::string_view utf8, bool* ok) {
    const bool valid = IsValidUtf8(utf8);
    if (ok) *ok = valid;
    Iconv conv("WINDOWS-1250", "UTF-8");
    return conv.run(utf8, '?', [valid](const char* at, size_t left) {
        // In valid input only an unmappable character fails: skip the whole character.
        return valid ? std::min(left, Utf8SequenceLength(static_cast<unsigned char>(*at))) : 1;
    });
}

bool Utf8ToCp1250InPlace(std::string& text) {
    if (!IsValidUtf8(text)) return false;
    Iconv conv("WINDOWS-1250", "UTF-8");
    conv.runInPlace(text, '?', [](const char* at, size_t left) {
        return std::min(left, Utf8SequenceLength(static_cast<unsigned char>(*at)));
    });
    return true;
}

std::string Cp1250ToUtf8(std::string_view text) {
    Iconv conv("UTF-8", "WINDOWS-1250");
    return conv.run(text, '?', [](const char*, size_t) { return size_t{1}; });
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
