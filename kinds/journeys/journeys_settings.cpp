// The journey kind's settings: the destinations and the vehicles searched for.

#include "app/settings/settings_page.h"
#include "kinds/journeys/journeys_kind.h"

void JourneysKind::SettingsFields(SettingsPage& page, TIni& ini) {
    page.List(" Destinace: ", "Destinace", ini.Doprava.Destinace);
    page.Choice(" Vozidla: ", "Vozidla", ini.Doprava.Vozidla,
                {"všechna", "pouze vlak", "pouze autobus"});
}
