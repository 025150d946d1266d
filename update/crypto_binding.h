#pragma once
// OpenSSL's libcrypto, loaded from "libcrypto.so.3" when an update's signature or a key is first
// checked instead of at program start: a display that never checks an update never maps it.

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

// The entry points the signed list uses, named as in libcrypto. Where the header makes a name a
// macro, the function behind it is bound: EVP_PKEY_get_id for EVP_PKEY_id, CRYPTO_free for
// OPENSSL_free.
struct TCryptoBinding {
    decltype(&::ERR_clear_error) ERR_clear_error = nullptr;
    decltype(&::BIO_new_mem_buf) BIO_new_mem_buf = nullptr;
    decltype(&::BIO_free) BIO_free = nullptr;
    decltype(&::CRYPTO_free) CRYPTO_free = nullptr;
    decltype(&::PEM_read_bio_PUBKEY) PEM_read_bio_PUBKEY = nullptr;
    decltype(&::i2d_PUBKEY) i2d_PUBKEY = nullptr;
    decltype(&::EVP_PKEY_get_id) EVP_PKEY_get_id = nullptr;
    decltype(&::EVP_PKEY_get_raw_public_key) EVP_PKEY_get_raw_public_key = nullptr;
    decltype(&::EVP_PKEY_new_raw_public_key) EVP_PKEY_new_raw_public_key = nullptr;
    decltype(&::EVP_PKEY_free) EVP_PKEY_free = nullptr;
    decltype(&::EVP_sha256) EVP_sha256 = nullptr;
    decltype(&::EVP_Digest) EVP_Digest = nullptr;
    decltype(&::EVP_MD_CTX_new) EVP_MD_CTX_new = nullptr;
    decltype(&::EVP_MD_CTX_free) EVP_MD_CTX_free = nullptr;
    decltype(&::EVP_DigestInit_ex) EVP_DigestInit_ex = nullptr;
    decltype(&::EVP_DigestUpdate) EVP_DigestUpdate = nullptr;
    decltype(&::EVP_DigestFinal_ex) EVP_DigestFinal_ex = nullptr;
    decltype(&::EVP_DigestVerifyInit) EVP_DigestVerifyInit = nullptr;
    decltype(&::EVP_DigestVerify) EVP_DigestVerify = nullptr;
};

inline constexpr char kCryptoLibraryName[] = "libcrypto.so.3";

// Loads the named library and fills every entry; false (and the binding left empty) when the
// library or any entry is missing. A loaded library stays loaded for the rest of the process.
bool LoadCryptoBinding(TCryptoBinding& binding, const char* libraryName = kCryptoLibraryName);

// The process's libcrypto, loaded on the first call; nullptr when it cannot be loaded (no key can
// then be read and no list verified: every update is refused).
const TCryptoBinding* Crypto();

// The library Crypto() loads, for a test of a system without libcrypto. Takes effect only before
// the first Crypto() call of the process: false after it. `libraryName` must outlive the process.
bool SetCryptoLibraryName(const char* libraryName);
