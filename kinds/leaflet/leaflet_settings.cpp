// The leaflet kind's settings: the skipped chapters, the watched goods and the kind of store.

#include "app/settings/settings_page.h"
#include "kinds/leaflet/leaflet_kind.h"

void LeafletKind::SettingsFields(SettingsPage& page, TIni& ini) {
    page.List(" Vynechané kapitoly: ", "VynechaneKapitoly", ini.Albert.VynechaneKapitoly);
    page.List(" Hlídané zboží: ", "Hlidat", ini.Albert.Hlidat);
    page.Choice(" Market: ", "Market", ini.Albert.Market, {"supermarket", "hypermarket"});
}
