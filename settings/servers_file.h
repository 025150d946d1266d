#pragma once
// Servery.ini as the settings dialog edits it: the values the program uses (ReadServers), and a
// save that writes only the values changed into the file as it is at that moment, keeping every
// other byte of it (comments, unknown keys and sections, their order, the encoding, the byte-order
// mark, the line ends). The saved file is readable and writable by its owner alone (0600), also
// when it was not before: it holds passwords.
//
// An existing file keeps its encoding: one holding Windows-1250 letters gets Windows-1250 values,
// any other (UTF-8, plain ASCII) and a new one get UTF-8, which the reader understands as well.

#include "common/servers.h"
#include "settings/ini.h"

#include <filesystem>

// File name inside the program folder.
inline constexpr const char* kServeryFileName = "Servery.ini";

struct TServeryNactene {
    TServery Hodnoty; // the built-in values overridden by the file
    int Kod = 0;      // the read's code (TFileBytes): 0 read, 1 missing, 2-4 not read whole
};

// The values of <folder>/Servery.ini as the program reads them.
TServeryNactene NactiServery(const std::filesystem::path& folder);

// Writes every value of `po` that differs from `pred` into <folder>/Servery.ini, in the section
// and under the key the reader takes it from; a missing file is made. Nothing is written when no
// value differs. Returns 0, or 1 with the cause in `chyba` (for PopisChyb): a file that exists
// but cannot be read whole is never rewritten (Cteni), a failed write leaves the file as it was
// (Zapis).
int UlozServery(const TServery& pred, const TServery& po, const std::filesystem::path& folder,
                TIniChyba* chyba = nullptr);

// Whether any value of the two records differs.
bool ServeryRozdilne(const TServery& a, const TServery& b);
