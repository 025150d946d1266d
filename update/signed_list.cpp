/*
 * Checks an update against a signed list of its files. A PEM public key is turned into a raw
 * Ed25519 key with a fingerprint. VerifySignedListFiles reads the list and its signature, and
 * VerifySignedList checks their sizes and the signature before it parses the list. CheckSignedFile
 * then compares each file's SHA-256 with its listed line. Every function that uses OpenSSL gets it
 * through Crypto() and leaves the library's error queue empty when it returns, and every refusal
 * carries a Czech sentence built by SignedRefusal.
 */
#include "update/signed_list.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "common/cp1250.h"
#include "common/text_file.h"
#include "update/crypto_binding.h"

namespace fs = std::filesystem;

namespace {

// update.pub is a few lines; anything much larger is no key.
constexpr std::size_t kKeyFileMaxBytes = 64 * 1024;

// An object exists only when the library was loaded, so Crypto() is there to free it.
struct FreeKey {
    void operator()(EVP_PKEY* key) const { Crypto()->EVP_PKEY_free(key); }
};
struct FreeBio {
    void operator()(BIO* bio) const { Crypto()->BIO_free(bio); }
};
struct FreeMdContext {
    void operator()(EVP_MD_CTX* context) const { Crypto()->EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, FreeKey>;
using Bio = std::unique_ptr<BIO, FreeBio>;
using MdContext = std::unique_ptr<EVP_MD_CTX, FreeMdContext>;

// OpenSSL keeps the reasons of a failure in a queue of the thread; libcurl, which shares the
// library, reads that queue after its own calls, so nothing of ours may be left in it.
struct ClearOpenSslErrors {
    const TCryptoBinding& crypto;
    ~ClearOpenSslErrors() { crypto.ERR_clear_error(); }
};

// Owns a POSIX descriptor and closes it at scope exit; a failed open (-1) is never closed, and
// copying is deleted so a descriptor cannot be closed twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A one-shot SHA-256 of bytes in memory; a failed call or an output length other than 32 gives
// std::nullopt.
std::optional<Sha256Digest> Sha256(const TCryptoBinding& c, std::string_view bytes) {
    Sha256Digest digest{};
    unsigned int size = 0;
    const int done =
        c.EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, c.EVP_sha256(), nullptr);
    if (done != 1 || size != digest.size()) return std::nullopt;
    return digest;
}

// Accepts both letter cases, so upper-case hex is read too; -1 marks a character that is not a hex
// digit and makes ParseLine refuse the line.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One line "HEX  NAME" (or "HEX *NAME"), without its line end.
std::optional<SignedEntry> ParseLine(std::string_view line) {
    // The shortest line is 67 characters: 64 hex digits, the blank, the second blank or "*", and a
    // name of at least one character, which starts at index 66.
    constexpr std::size_t kHex = 64;
    if (line.size() < kHex + 3 || line[kHex] != ' ' ||
        (line[kHex + 1] != ' ' && line[kHex + 1] != '*'))
        return std::nullopt;
    SignedEntry entry;
    for (std::size_t i = 0; i < entry.digest.size(); ++i) {
        // Two digits make one byte: "3f" gives 3*16+15 = 63.
        const int high = HexValue(line[2 * i]);
        const int low = HexValue(line[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        entry.digest[i] = static_cast<unsigned char>(high * 16 + low);
    }
    entry.name = std::string(line.substr(kHex + 2));
    // Only a file of the update folder itself.
    if (entry.name == "." || entry.name == ".." ||
        entry.name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        return std::nullopt;
    return entry;
}

std::string Number(std::int64_t n) {
    return std::to_string(n);
}

// Used only for the number in a refusal text; a size that cannot be read shows as 0.
std::int64_t SizeOf(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

} // namespace

std::optional<Sha256Digest> FileSha256(const fs::path& file) {
    // O_NONBLOCK keeps the open from waiting on a FIFO or a device; such files are then refused by
    // the S_ISREG test before any byte is read.
    const Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const TCryptoBinding* const c = Crypto();
    if (!c) return std::nullopt;
    // Declared before the context so it is destroyed after it, and errors left by freeing the
    // context are cleared too.
    const ClearOpenSslErrors clear{*c};
    const MdContext context(c->EVP_MD_CTX_new());
    if (!context || c->EVP_DigestInit_ex(context.get(), c->EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A read interrupted by a signal is retried; any other read error ends the hash with
            // std::nullopt.
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (c->EVP_DigestUpdate(context.get(), buffer, static_cast<std::size_t>(n)) != 1)
            return std::nullopt;
    }
    Sha256Digest digest{};
    unsigned int size = 0;
    if (c->EVP_DigestFinal_ex(context.get(), digest.data(), &size) != 1 || size != digest.size())
        return std::nullopt;
    return digest;
}

std::string DigestHex(const Sha256Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : digest) {
        // The high nibble comes first: byte 0x3f gives "3f".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

UpdateKey UpdateKey::Load(const fs::path& programFolder) {
    // The key file is read with a 64 KiB cap, so an oversized file gives a nonzero code and an
    // Unusable key.
    const TFileBytes read = ReadRegularFile(programFolder / kUpdateKeyName, kKeyFileMaxBytes);
    // Result code 1 gives the default Missing key, and updates go unchecked, unless the path is a
    // symbolic link; a link falls through and becomes Unusable.
    if (read.code == 1) {
        // A dangling link is a key that was meant to be there.
        std::error_code ec;
        if (!fs::is_symlink(programFolder / kUpdateKeyName, ec)) return {};
    }
    if (read.code != 0) {
        UpdateKey key;
        key.state_ = State::Unusable;
        key.problem_ = "Klíč update.pub v programové složce nelze přečíst."_cz;
        return key;
    }
    return FromPem(read.bytes);
}

UpdateKey UpdateKey::FromPem(std::string_view pem) {
    UpdateKey key;
    // The key stays Unusable, with the PEM problem text set below, on every early return; only the
    // last lines make it Valid and clear the text.
    key.state_ = State::Unusable;
    const TCryptoBinding* const c = Crypto();
    if (!c) {
        key.problem_ = "Klíč update.pub v programové složce nelze použít: chybí knihovna OpenSSL "
                       "libcrypto.so.3, se kterou se podpisy ověřují."_cz;
        return key;
    }
    const ClearOpenSslErrors clear{*c};
    key.problem_ = "Klíč update.pub v programové složce není veřejný klíč Ed25519 ve formátu PEM "
                   "(jak ho zapíše openssl pkey -pubout)."_cz;
    const Bio bio(c->BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return key;
    const Key pkey(c->PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // A valid PEM public key of any other type, such as RSA, is refused here.
    if (!pkey || c->EVP_PKEY_get_id(pkey.get()) != EVP_PKEY_ED25519) return key;
    unsigned char raw[32];
    std::size_t rawSize = sizeof raw;
    if (c->EVP_PKEY_get_raw_public_key(pkey.get(), raw, &rawSize) != 1 || rawSize != sizeof raw)
        return key;
    unsigned char* der = nullptr;
    // i2d_PUBKEY allocates `der`; it is freed right after hashing and before the digest is
    // checked, so both paths free it.
    const int derSize = c->i2d_PUBKEY(pkey.get(), &der);
    if (derSize <= 0) return key;
    const auto digest = Sha256(*c, std::string_view(reinterpret_cast<const char*>(der),
                                                    static_cast<std::size_t>(derSize)));
    c->CRYPTO_free(der, OPENSSL_FILE, OPENSSL_LINE);
    if (!digest) return key;
    const std::string hex = DigestHex(*digest);
    // 64 hex digits make 16 groups of four joined by single blanks, 79 characters.
    for (std::size_t i = 0; i < hex.size(); i += 4) {
        if (i) key.fingerprint_ += ' ';
        key.fingerprint_ += hex.substr(i, 4);
    }
    key.raw_.assign(reinterpret_cast<const char*>(raw), sizeof raw);
    key.problem_.clear();
    key.state_ = State::Valid;
    return key;
}

bool UpdateKey::Verify(std::string_view message, std::string_view signature) const {
    // Missing and Unusable keys never verify, and a signature of the wrong length is refused
    // before any library call.
    if (state_ != State::Valid || signature.size() != kSignatureBytes) return false;
    const TCryptoBinding* const c = Crypto();
    if (!c) return false;
    const ClearOpenSslErrors clear{*c};
    // The library key is rebuilt from the 32 stored bytes on each call; only the raw bytes are
    // kept in the object.
    const Key pkey(c->EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(raw_.data()),
        raw_.size()));
    const MdContext context(c->EVP_MD_CTX_new());
    if (!pkey || !context) return false;
    // Ed25519 hashes the message itself: no digest is named, and the message goes in one piece.
    if (c->EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    // Only a return of exactly 1 counts as a match; 0 and negative errors both give false.
    return c->EVP_DigestVerify(
               context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
               signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
               message.size()) == 1;
}

// `number` counts every line, empty ones too, so `badLine` is the physical line: for "\n<bad
// line>" it is 2.
std::optional<SignedList> SignedList::Parse(std::string_view bytes, int* badLine) {
    SignedList list;
    int number = 0;
    while (!bytes.empty()) {
        ++number;
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // A last line without LF is taken whole, and the loop then ends on the empty remainder.
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) continue;
        std::optional<SignedEntry> entry = ParseLine(line);
        // Find makes a second line with the same name, even one with the same digest, a malformed
        // list.
        if (!entry || list.Find(entry->name)) {
            if (badLine) *badLine = number;
            return std::nullopt;
        }
        list.entries_.push_back(std::move(*entry));
    }
    if (badLine) *badLine = 0;
    return list;
}

const SignedEntry* SignedList::Find(std::string_view name) const {
    for (const SignedEntry& entry : entries_)
        if (entry.name == name) return &entry;
    return nullptr;
}

// `file` appears only in the texts that name a file and `detail` only in the size and line texts;
// kSignedOk leaves the text empty, and an unknown code gets a generic sentence with its number.
TSignedRefusal SignedRefusal(int code, std::string_view file, std::int64_t detail) {
    TSignedRefusal r;
    r.code = code;
    const std::string name(file);
    switch (code) {
    case kSignedOk:
        break;
    case kSignedKeyUnusable:
        r.text = "Klíč update.pub v programové složce nelze použít."_cz;
        break;
    case kSignedListMissing:
        r.text = "Chybí podepsaný seznam souborů update.sha256: aktualizaci nelze ověřit."_cz;
        break;
    case kSignedSignatureMissing:
        r.text = "Chybí podpis update.sha256.sig seznamu souborů update.sha256: aktualizaci nelze "
                 "ověřit."_cz;
        break;
    case kSignedListNotLoaded:
        r.text = std::string("Soubor "_cz) + name + std::string(" se nepodařilo načíst."_cz);
        break;
    case kSignedListTooLarge:
        r.text = std::string("Seznam souborů update.sha256 je příliš velký ("_cz) + Number(detail) +
                 std::string(" bajtů): takový seznam aktualizace nemá."_cz);
        break;
    case kSignedSignatureSize:
        r.text = std::string("Podpis update.sha256.sig má "_cz) + Number(detail) +
                 std::string(" bajtů místo 64: není to podpis Ed25519."_cz);
        break;
    case kSignedBadSignature:
        r.text = "Podpis update.sha256.sig nepatří k seznamu souborů update.sha256 a klíči "
                 "update.pub: seznam byl po podepsání změněn, nebo ho podepsal jiný klíč."_cz;
        break;
    case kSignedListMalformed:
        r.text = std::string("Podepsaný seznam souborů update.sha256 nelze přečíst na řádku "_cz) +
                 Number(detail) + ".";
        break;
    case kSignedFileNotListed:
        r.text = std::string("Soubor "_cz) + name +
                 std::string(" není v podepsaném seznamu souborů update.sha256."_cz);
        break;
    case kSignedFileMismatch:
        r.text =
            std::string("Soubor "_cz) + name +
            std::string(
                " se liší od podepsaného seznamu souborů update.sha256 (má jiný otisk SHA-256): "
                "byl po podepsání změněn."_cz);
        break;
    case kSignedFileUnreadable:
        r.text =
            std::string("Soubor "_cz) + name + std::string(" nelze přečíst, a tak ani ověřit."_cz);
        break;
    default:
        r.text = std::string("Aktualizaci nelze ověřit (chyba "_cz) + Number(code) + ").";
        break;
    }
    return r;
}

TSignedRefusal VerifySignedList(const UpdateKey& key, std::string_view listBytes,
                                std::string_view signature, SignedList& list) {
    // The list is emptied first, so after any refusal the caller holds no entries from an earlier
    // call.
    list = SignedList();
    if (key.state() != UpdateKey::State::Valid) {
        TSignedRefusal r = SignedRefusal(kSignedKeyUnusable);
        // A Missing key has an empty problem and is refused with the generic sentence; an Unusable
        // key's own reason replaces it.
        if (!key.problem().empty()) r.text = key.problem();
        return r;
    }
    // The cheap size checks come before Verify, and the list is parsed only after its signature
    // matched, so unsigned bytes never reach the parser.
    if (static_cast<std::int64_t>(listBytes.size()) > kSignedListMaxBytes)
        return SignedRefusal(kSignedListTooLarge, kSignedListName,
                             static_cast<std::int64_t>(listBytes.size()));
    if (signature.size() != kSignatureBytes)
        return SignedRefusal(kSignedSignatureSize, kSignatureName,
                             static_cast<std::int64_t>(signature.size()));
    if (!key.Verify(listBytes, signature)) return SignedRefusal(kSignedBadSignature);
    int badLine = 0;
    std::optional<SignedList> parsed = SignedList::Parse(listBytes, &badLine);
    if (!parsed) return SignedRefusal(kSignedListMalformed, kSignedListName, badLine);
    list = std::move(*parsed);
    return {};
}

TSignedRefusal VerifySignedListFiles(const UpdateKey& key, const fs::path& listFile,
                                     const fs::path& signatureFile, SignedList& list) {
    list = SignedList();
    const TFileBytes listRead =
        ReadRegularFile(listFile, static_cast<std::size_t>(kSignedListMaxBytes));
    if (listRead.code == 1) return SignedRefusal(kSignedListMissing);
    // Code 4 is taken as the file being over the cap, and its real size is read separately for the
    // refusal text.
    if (listRead.code == 4)
        return SignedRefusal(kSignedListTooLarge, kSignedListName, SizeOf(listFile));
    if (listRead.code != 0) return SignedRefusal(kSignedListNotLoaded, kSignedListName);
    // A signature of another size is told by its size: a little more is read than it may hold.
    const TFileBytes signatureRead = ReadRegularFile(signatureFile, kSignatureBytes * 16);
    if (signatureRead.code == 1) return SignedRefusal(kSignedSignatureMissing);
    if (signatureRead.code == 4)
        return SignedRefusal(kSignedSignatureSize, kSignatureName, SizeOf(signatureFile));
    // The same code as an unreadable list, with the signature's name so the text names the right
    // file.
    if (signatureRead.code != 0) return SignedRefusal(kSignedListNotLoaded, kSignatureName);
    return VerifySignedList(key, listRead.bytes, signatureRead.bytes, list);
}

TSignedRefusal CheckSignedFile(const SignedList& list, std::string_view name,
                               const fs::path& file) {
    // The name is looked up before the file is hashed, so an unlisted file is reported as unlisted
    // even when it also cannot be read.
    const SignedEntry* entry = list.Find(name);
    if (!entry) return SignedRefusal(kSignedFileNotListed, name);
    const std::optional<Sha256Digest> digest = FileSha256(file);
    if (!digest) return SignedRefusal(kSignedFileUnreadable, name);
    if (*digest != entry->digest) return SignedRefusal(kSignedFileMismatch, name);
    return {};
}
