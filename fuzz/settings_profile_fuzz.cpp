// The settings file Hlasovnik.ini as the profile reader takes it, and the changes a settings
// window writes into it.

#include "fuzz/fuzz_support.h"

#include "common/cp1250.h"
#include "settings/list_file.h"
#include "settings/profile.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::array<std::string_view, 6> kSections = {
    "Obecné"_cz, "MHD", "Doprava", "Albert", "Domácí účetnictví"_cz, "nová sekce"_cz};
constexpr std::array<std::string_view, 6> kKeys = {
    "Čas"_cz, "Wavy", "Zastávka"_cz, "Market", "Při mluvení zesílit"_cz, "nový klíč"_cz};

// What a written value reads back as: line breaks become blanks.
std::string Written(std::string_view value) {
    std::string text(value);
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [head, body] = fuzz::SplitHead(fuzz::Bytes(data, size));
    const std::string text = SettingsText(std::string(body));

    TProfile profile = TProfile::Parse(text);
    const std::string serialized = profile.Serialize();
    // What is written reads back as it was, and writes the same again.
    fuzz::Check(TProfile::Parse(serialized).Serialize() == serialized);
    for (const std::string_view section : kSections)
        for (const std::string_view key : kKeys) {
            const std::optional<std::string> value = profile.Find(section, key);
            const std::string read = profile.ReadString(section, key, "-");
            fuzz::Check(value ? read == *value : read == "-");
            const std::int32_t number = profile.ReadInteger(section, key, 7);
            if (value) {
                const std::optional<std::int32_t> parsed = ParseProfileInteger(*value);
                fuzz::Check(number == (parsed ? *parsed : 7));
            }
            (void)profile.ReadBool(section, key, true);
        }

    // The head is a value written into a section and key the first byte chooses.
    const std::string_view section = kSections[fuzz::Choice(head, kSections.size())];
    const std::string_view key =
        kKeys[fuzz::Choice(head.substr(head.empty() ? 0 : 1), kKeys.size())];
    profile.WriteString(section, key, head);
    fuzz::Check(profile.Find(section, key) == Written(head));
    profile.WriteInteger(section, "cislo", -12345);
    fuzz::Check(profile.ReadInteger(section, "cislo", 0) == -12345);
    const TProfile again = TProfile::Parse(profile.Serialize());
    fuzz::Check(again.Find(section, key) == Written(head));
    return 0;
}
