// Windows-1250 and UTF-8: the conversions at the boundaries of the program and the letter case.

#include "fuzz/fuzz_support.h"

#include "common/cp1250.h"

#include <QString>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);

    bool ok = false;
    const std::string converted = Utf8ToCp1250(bytes, &ok);
    fuzz::Check(ok == IsValidUtf8(bytes));
    std::string inPlace(bytes);
    fuzz::Check(Utf8ToCp1250InPlace(inPlace) == ok);
    if (ok) {
        fuzz::Check(inPlace == converted);
        fuzz::Check(converted.size() <= bytes.size());
    } else {
        fuzz::Check(inPlace == bytes);
    }

    // Every Windows-1250 text has a UTF-8 form, which reads back the same wherever the code page
    // has the character.
    const std::string utf8 = Cp1250ToUtf8(bytes);
    fuzz::Check(IsValidUtf8(utf8));
    bool back = false;
    (void)Utf8ToCp1250(utf8, &back);
    fuzz::Check(back);

    const std::string upper = UpperCz(bytes);
    const std::string lower = LowerCz(bytes);
    fuzz::Check(upper.size() == bytes.size() && lower.size() == bytes.size());
    fuzz::Check(UpperCz(upper) == upper && LowerCz(lower) == lower);
    (void)FromQString(ToQString(bytes));
    return 0;
}
