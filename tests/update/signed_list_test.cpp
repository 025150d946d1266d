// The signed list and the key, checked against what the stock openssl and sha256sum commands make.

#include <gtest/gtest.h>

#include "common/cp1250.h"
#include "tests/support/temp_dir.h"
#include "tests/update/signing.h"
#include "update/signed_list.h"

namespace fs = std::filesystem;

namespace {

const std::string kHexA = std::string(64, 'a');
const std::string kHexB = "0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef";

} // namespace

TEST(SignedList, ReadsTheSha256sumFormatAndRefusesEveryOtherLine) {
    struct Case {
        const char* what;
        std::string bytes;
        int badLine; // 0: read
        std::vector<std::string> names = {};
    };
    const std::vector<Case> cases = {
        {"two lines",
         kHexA + "  hlasovnik\n" + kHexB + "  Slova.txt\n",
         0,
         {"hlasovnik", "Slova.txt"}},
        {"binary mark, CR LF, empty lines, no final line end",
         "\n" + kHexA + " *update.dat\r\n\r\n" + kHexB + "  jméno s mezerou",
         0,
         {"update.dat", "jméno s mezerou"}},
        {"empty list", "", 0, {}},
        {"one blank", kHexA + " hlasovnik\n", 1},
        {"63 digits", std::string(63, 'a') + "  hlasovnik\n", 1},
        {"not hex", kHexA.substr(0, 63) + "g  hlasovnik\n", 1},
        {"no name", kHexA + "  \n", 1},
        {"a path", kHexA + "  hlasovnik\n" + kHexB + "  ../hlasovnik\n", 2},
        {"a folder's file", kHexA + "  Wav/0.wav\n", 1},
        {"dot dot", kHexA + "  ..\n", 1},
        {"named twice", kHexA + "  a\n" + kHexB + "  b\n" + kHexB + "  a\n", 3},
        {"escaped by sha256sum", "\\" + kHexA + "  a\\nb\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int badLine = -1;
        const auto list = SignedList::Parse(c.bytes, &badLine);
        EXPECT_EQ(badLine, c.badLine);
        ASSERT_EQ(list.has_value(), c.badLine == 0);
        if (!list) continue;
        std::vector<std::string> names;
        for (const SignedEntry& e : list->entries()) names.push_back(e.name);
        EXPECT_EQ(names, c.names);
    }
    const auto list = SignedList::Parse(kHexB + "  x\n");
    ASSERT_TRUE(list);
    EXPECT_EQ(DigestHex(list->Find("x")->digest),
              "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
    EXPECT_EQ(list->Find("y"), nullptr);
}

// A key and signatures made by openssl, a list made by sha256sum.
TEST(SignedList, VerifiesWhatOpensslSignsAndNothingElse) {
    TempDir dir;
    const TestKey key = MakeKey(dir.path(), "mine");
    const TestKey other = MakeKey(dir.path(), "other");
    dir.write("hlasovnik", "program bytes");
    dir.write("Slova.txt", "words");
    std::string list;
    ASSERT_EQ(RunCommand({"sha256sum", "hlasovnik", "Slova.txt"}, dir.path(), &list), 0);
    dir.write("update.sha256", list);
    ASSERT_TRUE(SignFile(key, dir / "update.sha256", dir / "update.sha256.sig"));
    ASSERT_TRUE(SignFile(other, dir / "update.sha256", dir / "other.sig"));
    const std::string signature = ReadBytes(dir / "update.sha256.sig");
    ASSERT_EQ(signature.size(), 64u);

    fs::copy_file(key.publicKey, dir / "update.pub");
    const UpdateKey loaded = UpdateKey::Load(dir.path());
    ASSERT_EQ(loaded.state(), UpdateKey::State::Valid) << Cp1250ToUtf8(loaded.problem());
    // The fingerprint is what the command in the README prints, in groups of four.
    std::string der;
    ASSERT_EQ(
        RunCommand({"sh", "-c",
                    "openssl pkey -pubin -in update.pub -outform DER | sha256sum | cut -c1-64"},
                   dir.path(), &der),
        0);
    std::string grouped;
    for (std::size_t i = 0; i < 64; i += 4) grouped += (i ? " " : "") + der.substr(i, 4);
    EXPECT_EQ(loaded.fingerprint(), grouped);

    SignedList read;
    EXPECT_EQ(VerifySignedList(loaded, list, signature, read).code, kSignedOk);
    ASSERT_EQ(read.entries().size(), 2u);
    EXPECT_EQ(CheckSignedFile(read, "hlasovnik", dir / "hlasovnik").code, kSignedOk);
    EXPECT_EQ(
        VerifySignedListFiles(loaded, dir / "update.sha256", dir / "update.sha256.sig", read).code,
        kSignedOk);

    struct Case {
        const char* what;
        std::string list, signature;
        int code;
    };
    std::string flipped = list;
    flipped[3] = flipped[3] == '0' ? '1' : '0';
    std::string flippedSignature = signature;
    flippedSignature[10] = static_cast<char>(flippedSignature[10] ^ 1);
    for (const Case& c : {
             Case{"a digit of the list changed", flipped, signature, kSignedBadSignature},
             Case{"a line added", list + list.substr(0, 66) + "evil\n", signature,
                  kSignedBadSignature},
             Case{"a line end added", list + "\n", signature, kSignedBadSignature},
             Case{"the signature changed", list, flippedSignature, kSignedBadSignature},
             Case{"another key's signature", list, ReadBytes(dir / "other.sig"),
                  kSignedBadSignature},
             Case{"a signature cut short", list, signature.substr(0, 63), kSignedSignatureSize},
             Case{"no signature", list, "", kSignedSignatureSize},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VerifySignedList(loaded, c.list, c.signature, read).code, c.code);
        EXPECT_TRUE(read.entries().empty());
    }

    // Files against the list.
    ASSERT_EQ(VerifySignedList(loaded, list, signature, read).code, kSignedOk);
    dir.write("changed", "program bytez");
    EXPECT_EQ(CheckSignedFile(read, "hlasovnik", dir / "changed").code, kSignedFileMismatch);
    EXPECT_EQ(CheckSignedFile(read, "update.dat", dir / "hlasovnik").code, kSignedFileNotListed);
    EXPECT_EQ(CheckSignedFile(read, "hlasovnik", dir / "missing").code, kSignedFileUnreadable);
    EXPECT_EQ(CheckSignedFile(read, "hlasovnik", dir.path()).code, kSignedFileUnreadable);
}

TEST(UpdateKey, AnythingButAnEd25519PublicKeyIsUnusable) {
    TempDir dir;
    EXPECT_EQ(UpdateKey::Load(dir.path()).state(), UpdateKey::State::Missing);

    const TestKey key = MakeKey(dir.path(), "mine");
    ASSERT_EQ(RunCommand({"openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt",
                          "rsa_keygen_bits:1024", "-out", (dir / "rsa.key").string()}),
              0);
    ASSERT_EQ(RunCommand({"openssl", "pkey", "-in", (dir / "rsa.key").string(), "-pubout", "-out",
                          (dir / "rsa.pub").string()}),
              0);
    const std::string pem = ReadBytes(key.publicKey);
    const std::vector<std::pair<const char*, std::string>> unusable = {
        {"the private key", ReadBytes(key.privateKey)},
        {"an RSA public key", ReadBytes(dir / "rsa.pub")},
        {"cut short", pem.substr(0, pem.size() / 2)},
        {"empty", ""},
        {"not PEM", "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAI"},
    };
    for (const auto& [what, bytes] : unusable) {
        SCOPED_TRACE(what);
        TempDir folder;
        folder.write("update.pub", bytes);
        const UpdateKey loaded = UpdateKey::Load(folder.path());
        EXPECT_EQ(loaded.state(), UpdateKey::State::Unusable);
        EXPECT_EQ(loaded.fingerprint(), "");
        EXPECT_EQ(loaded.problem(),
                  std::string("Klíč update.pub v programové složce není veřejný "
                              "klíč Ed25519 ve formátu PEM (jak ho zapíše openssl "
                              "pkey -pubout)."_cz));
        EXPECT_FALSE(loaded.Verify("x", std::string(64, 'x')));
    }
    // A folder or a dangling link where the key should be is a key that cannot be read.
    for (const bool link : {false, true}) {
        TempDir folder;
        if (link)
            fs::create_symlink(folder / "gone.pub", folder / "update.pub");
        else
            fs::create_directory(folder / "update.pub");
        const UpdateKey loaded = UpdateKey::Load(folder.path());
        EXPECT_EQ(loaded.state(), UpdateKey::State::Unusable) << link;
        EXPECT_EQ(loaded.problem(),
                  std::string("Klíč update.pub v programové složce nelze přečíst."_cz));
    }
}
