// The process's leaflet object and the store choice on the leaflet site.

#include "leaflet.h"

#include "browser.h"
#include "cp1250.h"
#include "servers.h"

TAlbert_Obj& Albert() {
    static TAlbert_Obj albert;
    return albert;
}

void TAlbert_Obj::SelectStore() {
    // The page the click opens is not needed: the choice lives on in the shared cookies.
    std::string html;
    ClickStoreLink(Servers().Web.Letaky, html, "Brno Veveří"_cz);
}
