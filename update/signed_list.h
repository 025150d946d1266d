#pragma once
// The signed list of an update's files, and the key that checks it.
//
// Beside update.ini the update folder holds "update.sha256", one line per file the update may
// bring as sha256sum writes it (64 hex digits, two blanks, the file name; a "*" in place of the
// second blank is read too), and "update.sha256.sig", the Ed25519 signature (64 raw bytes) of the
// list's exact bytes. The user's public key "update.pub" in the program folder (PEM, as
// `openssl pkey -pubout` writes it) turns the check on; without it updates are not checked.
//
//   const UpdateKey key = UpdateKey::Load(ProgramFolder());
//   SignedList list;
//   TSignedRefusal r = VerifySignedList(key, listBytes, signatureBytes, list);
//   if (r.code == 0) r = CheckSignedFile(list, "hlasovnik", staging / "hlasovnik.ex_");
//   if (r.code != 0) show(r.text);            // names the file and the reason
//
// The texts are program text (Windows-1250). Nothing here throws; OpenSSL's EVP interface does
// the cryptography, its libcrypto loaded on first use (update/crypto_binding.h). Without that
// library no key can be used, so every update is refused.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kUpdateKeyName[] = "update.pub";
inline constexpr char kSignedListName[] = "update.sha256";
inline constexpr char kSignatureName[] = "update.sha256.sig";
inline constexpr std::size_t kSignatureBytes = 64;
// The most a list may hold (a line is under 400 bytes; an update brings a few dozen files).
inline constexpr std::int64_t kSignedListMaxBytes = 1'000'000;

using Sha256Digest = std::array<unsigned char, 32>;

// The SHA-256 of the file's bytes, read in pieces; std::nullopt when it is not a regular file or
// cannot be read.
std::optional<Sha256Digest> FileSha256(const std::filesystem::path& file);
// 64 lower-case hex digits.
std::string DigestHex(const Sha256Digest& digest);

// The public key of the program folder.
class UpdateKey {
public:
    enum class State {
        Missing,  // no update.pub: updates are not checked
        Valid,    // an Ed25519 public key
        Unusable, // update.pub is there but holds no Ed25519 public key (or libcrypto cannot be
                  // loaded to read it): every update is refused
    };

    // Reads <programFolder>/update.pub.
    static UpdateKey Load(const std::filesystem::path& programFolder);
    // A key from PEM text (as update.pub holds it).
    static UpdateKey FromPem(std::string_view pem);

    State state() const { return state_; }
    // The SHA-256 of the key's DER form, in groups of four hex digits ("3f2a 9c1b …"): what
    // `openssl pkey -pubin -in update.pub -outform DER | sha256sum` prints. Empty unless Valid.
    const std::string& fingerprint() const { return fingerprint_; }
    // Why an Unusable key cannot be used (Windows-1250).
    const std::string& problem() const { return problem_; }
    // True when `signature` is this key's Ed25519 signature of `message`.
    bool Verify(std::string_view message, std::string_view signature) const;

private:
    State state_ = State::Missing;
    std::string raw_; // the 32 bytes of the public key
    std::string fingerprint_;
    std::string problem_;
};

struct SignedEntry {
    std::string name;
    Sha256Digest digest{};
};

// The lines of update.sha256.
class SignedList {
public:
    // Reads the list; empty lines and a CR before a line end are passed over. A line of another
    // form, a name that is not a plain file name ("/" in it, "." or ".."), and a name listed twice
    // make the whole list unreadable: std::nullopt, with the 1-based number of the first such line
    // in `badLine`.
    static std::optional<SignedList> Parse(std::string_view bytes, int* badLine = nullptr);

    const SignedEntry* Find(std::string_view name) const;
    const std::vector<SignedEntry>& entries() const { return entries_; }

private:
    std::vector<SignedEntry> entries_;
};

// Why a signed update was refused.
enum TSignedCode : int {
    kSignedOk = 0,
    kSignedKeyUnusable = 1,      // update.pub holds no Ed25519 public key
    kSignedListMissing = 2,      // no update.sha256
    kSignedSignatureMissing = 3, // no update.sha256.sig
    kSignedListNotLoaded = 4,    // the list or its signature could not be downloaded or read
    kSignedListTooLarge = 5,     // the list is larger than kSignedListMaxBytes
    kSignedSignatureSize = 6,    // the signature is not 64 bytes
    kSignedBadSignature = 7,     // the signature does not fit the list and the key
    kSignedListMalformed = 8,    // a line of the signed list cannot be read
    kSignedFileNotListed = 9,    // a file the update brings has no line in the list
    kSignedFileMismatch = 10,    // a file's SHA-256 differs from its line
    kSignedFileUnreadable = 11,  // a downloaded or staged file cannot be read
};

// A refusal: its code and the Czech sentence (Windows-1250) that names the file and the reason.
// Code 0 and an empty text when all is well.
struct TSignedRefusal {
    int code = kSignedOk;
    std::string text;
};

// The sentence for a refusal about `file` (a name as listed, Windows-1250 bytes).
TSignedRefusal SignedRefusal(int code, std::string_view file = {}, std::int64_t detail = 0);

// Checks the signature of the list's bytes with the key and reads the list into `list`.
TSignedRefusal VerifySignedList(const UpdateKey& key, std::string_view listBytes,
                                std::string_view signature, SignedList& list);
// The same with the list and the signature read from files (missing ones are told as such).
TSignedRefusal VerifySignedListFiles(const UpdateKey& key, const std::filesystem::path& listFile,
                                     const std::filesystem::path& signatureFile, SignedList& list);
// Checks that `file` holds the bytes the list gives for `name`.
TSignedRefusal CheckSignedFile(const SignedList& list, std::string_view name,
                               const std::filesystem::path& file);
