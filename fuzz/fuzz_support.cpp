/*
 * Implements the support every fuzz target shares: the one fixed world set up once per target, the
 * split of an input into head and text, a byte-driven choice, and a private temporary folder that
 * lives as long as its object.
 */
#include "fuzz/fuzz_support.h"

#include "common/cp1250.h"
#include "common/datetime.h"
#include "common/servers.h"
#include "settings/ini.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

void StandardWorld() {
    // Saturday 12 December 2026, 21:30: the day of the schedule and forecast pages of the tests,
    // with programmes before and after the evening's.
    SetClock(EncodeDate(2026, 12, 12) + EncodeTime(21, 30, 0));
    SetServers(DefaultServers());
    // Resets the settings to their defaults before the lists are filled, so each initialisation
    // starts from the same settings.
    Ini = TIni{};
    Ini.MHD.SmerMesto = {"Centrum", std::string("Hlavní nádraží"_cz),
                         std::string("Ústřední hřbitov"_cz)};
    Ini.Televize.Vesmir = {std::string("vesmír"_cz), "Hubble", "ISS"};
    Ini.Albert.Hlidat = {std::string("máslo"_cz), std::string("KÁVA"_cz), std::string("mléko"_cz)};
    Ini.Albert.VynechaneKapitoly = {"drogerie", "Textil"};
}

std::pair<std::string_view, std::string_view> SplitHead(std::string_view input) {
    constexpr std::string_view kSeparator = "\n--\n";
    const std::size_t at = input.find(kSeparator);
    if (at == std::string_view::npos) return {{}, input};
    // For "ab\n--\nxyz" the separator is found at 2, giving head "ab" and text "xyz" (from 2 + 4 =
    // 6).
    return {input.substr(0, at), input.substr(at + kSeparator.size())};
}

std::size_t Choice(std::string_view text, std::size_t count) {
    if (text.empty() || count == 0) return 0;
    // The first byte, read as unsigned, modulo `count`: 'A' (65) with a count of 3 gives 2.
    return static_cast<unsigned char>(text.front()) % count;
}

Folder::Folder() {
    // mkdtemp replaces the XXXXXX in place and creates the folder with mode 0700; failure aborts
    // the whole target.
    std::string pattern = (std::filesystem::temp_directory_path() / "hlfuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    path_ = pattern;
}

Folder::~Folder() {
    std::error_code ec;
    // Errors from the removal are ignored, so a destructor never throws.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path Folder::Write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        std::perror("fopen");
        std::abort();
    }
    // An empty input still leaves an empty file, because fopen has already created it.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    return file;
}

} // namespace fuzz
