// The television kind's settings: the texts that mark a programme as one about space.

#include "app/settings/settings_page.h"
#include "kinds/television/television_kind.h"

void TelevisionKind::SettingsFields(SettingsPage& page, TIni& ini) {
    page.List(" Pořady o vesmíru: ", "Vesmir", ini.Televize.Vesmir);
}
