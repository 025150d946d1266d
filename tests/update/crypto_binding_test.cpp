// libcrypto loaded at run time, and the signed update without it. A program of its own: the
// library a process loads is chosen once.

#include "update/crypto_binding.h"

#include <gtest/gtest.h>

#include "common/cp1250.h"
#include "tests/support/temp_dir.h"
#include "tests/update/signing.h"
#include "update/signed_list.h"

TEST(CryptoBinding, LoadsEveryEntryOfTheSystemLibrary) {
    TCryptoBinding b;
    ASSERT_TRUE(LoadCryptoBinding(b));
    EXPECT_TRUE(b.ERR_clear_error && b.BIO_new_mem_buf && b.BIO_free && b.CRYPTO_free &&
                b.PEM_read_bio_PUBKEY && b.i2d_PUBKEY && b.EVP_PKEY_get_id &&
                b.EVP_PKEY_get_raw_public_key && b.EVP_PKEY_new_raw_public_key && b.EVP_PKEY_free &&
                b.EVP_sha256 && b.EVP_Digest && b.EVP_MD_CTX_new && b.EVP_MD_CTX_free &&
                b.EVP_DigestInit_ex && b.EVP_DigestUpdate && b.EVP_DigestFinal_ex &&
                b.EVP_DigestVerifyInit && b.EVP_DigestVerify);
}

TEST(CryptoBinding, AMissingLibraryOrEntryLeavesTheBindingEmpty) {
    for (const char* name : {"libhlasovnik-no-such-crypto.so.3", "libm.so.6"}) {
        SCOPED_TRACE(name);
        TCryptoBinding binding;
        EXPECT_FALSE(LoadCryptoBinding(binding, name));
        EXPECT_EQ(binding.EVP_DigestVerify, nullptr);
        EXPECT_EQ(binding.ERR_clear_error, nullptr);
    }
}

// A correctly signed update on a system without libcrypto: nothing can be checked, so it is
// refused, never taken unchecked.
TEST(CryptoBinding, WithoutTheLibraryASignedUpdateIsRefused) {
    ASSERT_TRUE(SetCryptoLibraryName("libhlasovnik-no-such-crypto.so.3"));
    TempDir dir;
    const TestKey key = MakeKey(dir.path(), "mine");
    dir.write("hlasovnik", "program bytes");
    std::string sums;
    ASSERT_EQ(RunCommand({"sha256sum", "hlasovnik"}, dir.path(), &sums), 0);
    dir.write("update.sha256", sums);
    ASSERT_TRUE(SignFile(key, dir / "update.sha256", dir / "update.sha256.sig"));
    std::filesystem::copy_file(key.publicKey, dir / "update.pub");

    const UpdateKey loaded = UpdateKey::Load(dir.path());
    EXPECT_EQ(loaded.state(), UpdateKey::State::Unusable);
    EXPECT_NE(Cp1250ToUtf8(loaded.problem()).find("libcrypto.so.3"), std::string::npos)
        << Cp1250ToUtf8(loaded.problem());
    SignedList list;
    const TSignedRefusal refusal =
        VerifySignedListFiles(loaded, dir / "update.sha256", dir / "update.sha256.sig", list);
    EXPECT_EQ(refusal.code, kSignedKeyUnusable);
    EXPECT_EQ(refusal.text, loaded.problem());
    EXPECT_TRUE(list.entries().empty());

    // Nor is a file taken for one of the list.
    const auto parsed = SignedList::Parse(sums);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(FileSha256(dir / "hlasovnik").has_value());
    EXPECT_EQ(CheckSignedFile(*parsed, "hlasovnik", dir / "hlasovnik").code, kSignedFileUnreadable);
    EXPECT_FALSE(SetCryptoLibraryName(kCryptoLibraryName));
}
