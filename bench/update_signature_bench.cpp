// What the checks of a signed update cost: the SHA-256 of each downloaded file (the program
// itself is tens of megabytes in a debug build), and the Ed25519 signature of the list with the
// list read, for lists of a few to a thousand files.

#include "update/signed_list.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void BM_FileSha256(benchmark::State& state) {
    // The file name carries the process id, so two runs at once do not write the same file.
    const auto size = static_cast<std::size_t>(state.range(0));
    const fs::path file =
        fs::temp_directory_path() / ("hl_sha256_bench_" + std::to_string(::getpid()));
    {
        std::ofstream out(file, std::ios::binary);
        const std::string block(1 << 20, 'x');
        // The file is written in 1 MiB blocks, and the last block is cut to what remains of
        // `size`. The scope closes the stream before hashing.
        for (std::size_t done = 0; done < size; done += block.size())
            out.write(block.data(),
                      static_cast<std::streamsize>(std::min(block.size(), size - done)));
    }
    for (auto _ : state) benchmark::DoNotOptimize(FileSha256(file));
    // Bytes per iteration times iterations gives Google Benchmark the hashing throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    fs::remove(file);
}
BENCHMARK(BM_FileSha256)->Arg(1 << 20)->Arg(16 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

// This is the deleter that lets unique_ptr free an OpenSSL key.
struct FreeKey {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

void BM_VerifySignedList(benchmark::State& state) {
    // A fresh Ed25519 key is generated for each run. Its public half is written as PEM into a
    // memory BIO and read back through UpdateKey::FromPem. `pem` points into the BIO's buffer, so
    // FromPem runs before BIO_free.
    const std::unique_ptr<EVP_PKEY, FreeKey> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key.get());
    char* pem = nullptr;
    const long pemSize = BIO_get_mem_data(bio, &pem);
    const UpdateKey updateKey =
        UpdateKey::FromPem(std::string_view(pem, static_cast<std::size_t>(pemSize)));
    BIO_free(bio);

    std::string list;
    // Each line is 64 repeated letters from a to f, two spaces and a file name. For i = 0 that is
    // 64 + 2 + 8 + 4 + 1 = 79 bytes.
    for (int i = 0; i < state.range(0); ++i)
        list += std::string(64, 'a' + i % 6) + "  soubor_" + std::to_string(i) + ".dat\n";
    // Ed25519 signatures are 64 bytes. It signs in one shot, with no digest given to
    // EVP_DigestSignInit.
    unsigned char signature[64];
    std::size_t signatureSize = sizeof signature;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key.get());
    EVP_DigestSign(context, signature, &signatureSize,
                   reinterpret_cast<const unsigned char*>(list.data()), list.size());
    EVP_MD_CTX_free(context);

    SignedList read;
    // Only verification and the reading of the list are timed. A refusal stops the benchmark with
    // an error instead of timing a failed path.
    for (auto _ : state) {
        const TSignedRefusal r = VerifySignedList(
            updateKey, list, std::string_view(reinterpret_cast<char*>(signature), signatureSize),
            read);
        if (r.code != kSignedOk) state.SkipWithError("the list did not verify");
    }
}
BENCHMARK(BM_VerifySignedList)->Arg(5)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
