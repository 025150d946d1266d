// Servery.ini: the server addresses, logins and waiting times that override the built-in ones.

#include "fuzz/fuzz_support.h"

#include "common/servers.h"

#include <cstdlib>

namespace {

// An empty address passes; a non-empty one must not end in '/', whatever the file gave.
void CheckSite(const std::string& address) {
    fuzz::Check(address.empty() || address.back() != '/');
}

void CheckServer(const TServer& server) {
    // A port of 0 or below fails the run, whatever port the file gives or leaves out.
    fuzz::Check(server.Port > 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Folder folder;
    // Each run writes the input as Servery.ini into a fresh folder, so every check below must hold
    // for arbitrary bytes.
    const TServery s = ReadServers(folder.Write("Servery.ini", fuzz::Bytes(data, size)));
    const TServeryWeb& w = s.Web;
    for (const std::string* site :
         {&w.Portal, &w.CeskaTelevize, &w.PrimaZoom, &w.KinoSvet, &w.NationalGeographic,
          &w.Spektrum, &w.SpektrumHome, &w.Letaky, &w.Porovnani, &w.Predpoved})
        CheckSite(*site);
    // Waiting times must come out strictly positive, for the web and the database alike.
    fuzz::Check(w.CasPripojeni > 0 && w.CasStahovani > 0);
    fuzz::Check(s.Databaze.CasPripojeni > 0 && s.Databaze.CasOdpovedi > 0);
    // The braced list needs one element type. The casts bring Pocasi, Marela and Aktualizace,
    // whose types derive from TServer, to const TServer*. DomUcto is one already.
    for (const TServer* server :
         {static_cast<const TServer*>(&s.Pocasi), static_cast<const TServer*>(&s.Marela),
          &s.DomUcto, static_cast<const TServer*>(&s.Aktualizace)})
        CheckServer(*server);
    return 0;
}
