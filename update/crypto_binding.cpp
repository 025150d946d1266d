/*
 * Loads libcrypto on demand with dlopen and resolves every entry point into a TCryptoBinding
 * through ResolveSymbol. Crypto() does this once per process and caches the outcome.
 * SetCryptoLibraryName can change the library name only before that first load.
 */
#include "update/crypto_binding.h"

#include <atomic>
#include <dlfcn.h>

#include "platform/dynamic_symbol.h"

namespace {

// Atomic, so a name set on one thread is seen by the loader on another.
std::atomic<const char*> gLibraryName{kCryptoLibraryName};
// Set at the start of the first load, which fixes the library name from then on.
std::atomic<bool> gLoadTried{false};

} // namespace

bool LoadCryptoBinding(TCryptoBinding& binding, const char* libraryName) {
    // Cleared first, so every failure leaves the binding empty.
    binding = TCryptoBinding{};
    // Never closed: libcurl, loaded later, shares the library and its per-thread error queue.
    void* handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) return false;
    TCryptoBinding b;
    bool all = true;
// With &= every name is still tried after one fails, and a single missing one makes all false; the
// entries go into the local b, so binding is never left half filled.
#define HL_CRYPTO_ENTRY(name) all &= ResolveSymbol(handle, #name, b.name)
    HL_CRYPTO_ENTRY(ERR_clear_error);
    HL_CRYPTO_ENTRY(BIO_new_mem_buf);
    HL_CRYPTO_ENTRY(BIO_free);
    HL_CRYPTO_ENTRY(CRYPTO_free);
    HL_CRYPTO_ENTRY(PEM_read_bio_PUBKEY);
    HL_CRYPTO_ENTRY(i2d_PUBKEY);
    HL_CRYPTO_ENTRY(EVP_PKEY_get_id);
    HL_CRYPTO_ENTRY(EVP_PKEY_get_raw_public_key);
    HL_CRYPTO_ENTRY(EVP_PKEY_new_raw_public_key);
    HL_CRYPTO_ENTRY(EVP_PKEY_free);
    HL_CRYPTO_ENTRY(EVP_sha256);
    HL_CRYPTO_ENTRY(EVP_Digest);
    HL_CRYPTO_ENTRY(EVP_MD_CTX_new);
    HL_CRYPTO_ENTRY(EVP_MD_CTX_free);
    HL_CRYPTO_ENTRY(EVP_DigestInit_ex);
    HL_CRYPTO_ENTRY(EVP_DigestUpdate);
    HL_CRYPTO_ENTRY(EVP_DigestFinal_ex);
    HL_CRYPTO_ENTRY(EVP_DigestVerifyInit);
    HL_CRYPTO_ENTRY(EVP_DigestVerify);
#undef HL_CRYPTO_ENTRY
    if (!all) {
        // With RTLD_NODELETE the library stays mapped even after this dlclose.
        dlclose(handle);
        return false;
    }
    binding = b;
    return true;
}

const TCryptoBinding* Crypto() {
    // Thread-safe once: an update may be checked on any thread.
    static const TCryptoBinding* const loaded = []() -> const TCryptoBinding* {
        gLoadTried = true;
        static TCryptoBinding binding;
        if (!LoadCryptoBinding(binding, gLibraryName.load())) return nullptr;
        return &binding;
    }();
    return loaded;
}

bool SetCryptoLibraryName(const char* libraryName) {
    if (gLoadTried) return false;
    gLibraryName = libraryName;
    return true;
}
