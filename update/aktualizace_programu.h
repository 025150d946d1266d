#pragma once
// The whole program update as the main window's menu item "Aktualizace programu..." runs it:
// check the server, ask the user, apply. The caller stops its close timer around the call, asks
// the question in its Czech message box (Yes/No, closing itself after 10 s with No) and shows the
// returned message (an error through AnnounceError with the code).
//
//   const TAktualizaceProgramu r = AktualizovatProgram(aktualizace, Servers().Aktualizace,
//       [&](const std::string& otazka) { return AskYesNo(otazka, 10); });

#include <functional>
#include <string>

#include "common/servers.h"
#include "update/aktualizace.h"
#include "update/signed_list.h"

struct TAktualizaceProgramu {
    enum Stav {
        ZadnaNova,        // nothing newer on the server (an information box)
        ChybaHledani,     // the check failed with `Kod` (an error)
        Odmitnuto,        // the user did not confirm (nothing to show)
        ChybaAktualizace, // the apply failed with `Kod` (an error)
        Hotovo,           // the apply reported success (an information box)
    };
    Stav stav = ZadnaNova;
    int Kod = 0;
    std::string Zprava; // the Czech text to show; empty for Odmitnuto
    // A signed update that was refused (kAktualizacePodpis): which file and why, for an error box
    // before Zprava is announced. Empty otherwise.
    std::string Podrobnosti;
};

// The question to the user after a check that found `pocet` files, listed in `seznam`. Without
// the key update.pub in the program folder its last line says that the update is not signed;
// with a key that cannot be used, that the update will be refused.
std::string OtazkaAktualizace(int pocet, const std::string& seznam);
// That last line, empty with a usable key.
std::string PodpisDoOtazky(const UpdateKey& klic);

// Check → question → apply, with the busy cursor while the server is asked. On a successful apply
// the process ends (update.dat takes over) and this does not return.
TAktualizaceProgramu AktualizovatProgram(TAktualizaceSoftware& aktualizace,
                                         const TServeryAktualizace& server,
                                         const std::function<bool(const std::string&)>& zeptat);
