/*
 * Builds the question shown before an update and runs the whole update in three steps: check,
 * question, apply. TAktualizaceSoftware's results are turned into a TAktualizaceProgramu with a
 * state, a code and a Czech message.
 */
#include "update/aktualizace_programu.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/wait_cursor.h"

// A Valid key gives the empty string, so OtazkaAktualizace adds no line.
std::string PodpisDoOtazky(const UpdateKey& klic) {
    switch (klic.state()) {
    case UpdateKey::State::Missing:
        return std::string("Aktualizace není podepsána: bez klíče update.pub v programové složce "
                           "se soubory neověřují."_cz);
    case UpdateKey::State::Unusable:
        return std::string(
            "Klíč update.pub v programové složce nelze použít: aktualizace bude odmítnuta."_cz);
    case UpdateKey::State::Valid:
        break;
    }
    return {};
}

std::string OtazkaAktualizace(int pocet, const std::string& seznam) {
    // Lines are separated by CR, and "\r\r" leaves an empty line; with pocet 3 the count line ends
    // in "3", and the list follows.
    std::string otazka = std::string("Byla nalezena nová verze programu "_cz) + "\r\r" +
                         std::string("Chcete program aktualizovat ?"_cz) + "\r\r" +
                         std::string("Počet nalezených souborů k aktualizaci: "_cz) +
                         std::to_string(pocet) + "\r\r" + seznam;
    // The key is loaded again from the program folder on every call, so the question reflects the
    // key as it is at that moment.
    if (const std::string podpis = PodpisDoOtazky(UpdateKey::Load(ProgramFolder()));
        !podpis.empty())
        otazka += "\r" + podpis;
    return otazka;
}

TAktualizaceProgramu AktualizovatProgram(TAktualizaceSoftware& aktualizace,
                                         const TServeryAktualizace& server,
                                         const std::function<bool(const std::string&)>& zeptat) {
    TAktualizaceProgramu r;
    int found = 0;
    {
        // The busy cursor is scoped to the check and is gone before the question is asked.
        const WaitCursor busy;
        found = aktualizace.TestAktualizace(server.Server, server.Uzivatel, server.Adresar,
                                            server.Heslo, server.Port);
    }
    // stav keeps its default ZadnaNova here.
    if (found == 0) {
        r.Zprava = "Žádná nová verze programu nebyla nalezena..."_cz;
        return r;
    }
    if (found < 0) {
        r.stav = TAktualizaceProgramu::ChybaHledani;
        r.Kod = found;
        r.Zprava = std::string("Při hledání nové verze programu došlo k chybě číslo "_cz) +
                   std::to_string(found);
        return r;
    }
    // Without a callback the update counts as refused, so the apply never runs without a
    // confirmation.
    if (!zeptat || !zeptat(OtazkaAktualizace(found, aktualizace.SeznamAktualizaci()))) {
        r.stav = TAktualizaceProgramu::Odmitnuto;
        return r;
    }
    int applied = 0;
    {
        const WaitCursor busy;
        // No display of the caller (nullptr), but the own progress window is shown.
        applied = aktualizace.Aktualizace(nullptr, true);
    }
    r.Kod = applied;
    // A successful apply ends the process, so the Hotovo branch is reached only when
    // Predani.Ukoncit returns.
    if (applied != 0) {
        r.stav = TAktualizaceProgramu::ChybaAktualizace;
        r.Zprava = std::string("Při aktualizaci došlo k chybě číslo "_cz) + std::to_string(applied);
        // Only a signature refusal adds the reason from Podpis.Odmitnuti().
        if (applied == kAktualizacePodpis)
            r.Podrobnosti =
                std::string("Aktualizace se neprovedla, program zůstává beze změny."_cz) + "\r\r" +
                aktualizace.Podpis.Odmitnuti().text;
    } else {
        r.stav = TAktualizaceProgramu::Hotovo;
        r.Zprava = "Aktualizace proběhla úspěšně..."_cz;
    }
    return r;
}
