// The departures kind's settings: the stop and the texts that mark a departure as going into town.

#include "app/settings/settings_page.h"
#include "kinds/departures/stop_departures_kind.h"

void StopDeparturesKind::SettingsFields(SettingsPage& page, TIni& ini) {
    page.Text(" Zastávka: ", "Zastavka", ini.MHD.Zastavka);
    page.List(" Směr do města: ", "SmerMesto", ini.MHD.SmerMesto);
}
