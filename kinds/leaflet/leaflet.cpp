// The process's leaflet object and the store choice on the leaflet site.

#include "kinds/leaflet/leaflet.h"

#include "common/cp1250.h"
#include "common/servers.h"
#include "kinds/leaflet/browser/browser.h"

TAlbert_Obj& Albert() {
    static TAlbert_Obj albert;
    return albert;
}

void TAlbert_Obj::SelectStore() {
    // The page the click opens is not needed: the choice lives on in the shared cookies.
    std::string html;
    ClickStoreLink(Servers().Web.Letaky, html, "Brno Veveří"_cz);
}
