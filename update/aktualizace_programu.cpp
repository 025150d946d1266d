#include "update/aktualizace_programu.h"

#include "common/cp1250.h"
#include "common/wait_cursor.h"

std::string OtazkaAktualizace(int pocet, const std::string& seznam) {
    return std::string("Byla nalezena nová verze programu "_cz) + "\r\r" +
           std::string("Chcete program aktualizovat ?"_cz) + "\r\r" +
           std::string("Počet nalezených souborů k aktualizaci: "_cz) + std::to_string(pocet) +
           "\r\r" + seznam;
}

TAktualizaceProgramu AktualizovatProgram(TAktualizaceSoftware& aktualizace,
                                         const TServeryAktualizace& server,
                                         const std::function<bool(const std::string&)>& zeptat) {
    TAktualizaceProgramu r;
    int found = 0;
    {
        const WaitCursor busy;
        found = aktualizace.TestAktualizace(server.Server, server.Uzivatel, server.Adresar,
                                            server.Heslo, server.Port);
    }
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
    if (!zeptat || !zeptat(OtazkaAktualizace(found, aktualizace.SeznamAktualizaci()))) {
        r.stav = TAktualizaceProgramu::Odmitnuto;
        return r;
    }
    int applied = 0;
    {
        const WaitCursor busy;
        applied = aktualizace.Aktualizace(nullptr, true);
    }
    r.Kod = applied;
    if (applied != 0) {
        r.stav = TAktualizaceProgramu::ChybaAktualizace;
        r.Zprava = std::string("Při aktualizaci došlo k chybě číslo "_cz) + std::to_string(applied);
    } else {
        r.stav = TAktualizaceProgramu::Hotovo;
        r.Zprava = "Aktualizace proběhla úspěšně..."_cz;
    }
    return r;
}
