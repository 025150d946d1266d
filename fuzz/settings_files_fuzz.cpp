// The settings files of a program folder: the input as Hlasovnik.ini and as each list file,
// loaded as a start of the program loads them.

#include "fuzz/fuzz_support.h"

#include "settings/ini.h"
#include "settings/list_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    const fuzz::Folder folder;
    const std::filesystem::path list = folder.Write(kMhdFileName, bytes);

    TIniSeznam items;
    fuzz::Check(ReadListFile(list, items) == 0);
    for (const std::string& item : items)
        fuzz::Check(!item.empty() && item.find_first_of("\r\n") == std::string::npos);
    // A list written reads back the same. The one exception is the format's own: a first item
    // that begins with the bytes of a UTF-8 byte-order mark ("ď»ż" in Windows-1250) is taken for
    // the mark of a UTF-8 file on the next read.
    const std::string written = JoinListText(items);
    const std::filesystem::path copy = folder.Write("kopie.dat", written);
    TIniSeznam again;
    fuzz::Check(ReadListFile(copy, again) == 0);
    if (!written.starts_with("\xEF\xBB\xBF")) fuzz::Check(again == items);

    for (const char* name : {kIniFileName, kDopravaFileName, kVesmirFileName, kAlbertHlidatFileName,
                             kAlbertKapitolyFileName})
        folder.Write(name, bytes);
    TIni ini;
    fuzz::Check(NactiIni(ini, folder.path()) == 0);
    fuzz::Check(ini.Puvod.Necitelne.empty());
    (void)PopisChyb(ini.Puvod.Necitelne);
    return 0;
}
