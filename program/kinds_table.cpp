#include "program/kinds_table.h"

#include "common/cp1250.h"
#include "kinds/accounts/accounts_kind.h"
#include "kinds/clock/clock_kind.h"
#include "kinds/departures/stop_departures_kind.h"
#include "kinds/journeys/journeys_kind.h"
#include "kinds/leaflet/leaflet_kind.h"
#include "kinds/menu/menu_kind.h"
#include "kinds/portal/portal_kind.h"
#include "kinds/television/television_kind.h"
#include "kinds/text/text_kind.h"
#include "kinds/weather/temperature_kind.h"
#include "settings/ini.h"

namespace {

// Where each kind's display time is kept in the settings record.
std::int32_t& NavigationTime(TIni& ini) {
    return ini.Obecne.CasNavigace;
}
template <auto Section> std::int32_t& TimeOf(TIni& ini) {
    return (ini.*Section).Cas;
}

// One line per kind, in the order of the kind menu and the settings pages. A keyword the table
// lacks shows nothing and closes after its time.
constexpr KindEntry kKinds[] = {
    // kind, keyword, title (menu, settings page), settings section, display time, object, fields
    {ikNone, "", "", "Obecne", NavigationTime, MakeKindOf<MenuKind>},
    {ikHodiny, "HODINY", "HODINY", "Hodiny", TimeOf<&TIni::Hodiny>, MakeKindOf<ClockKind>},
    {ikTeplota, "TEPLOTA", "TEPLOTA", "Teplota", TimeOf<&TIni::Teplota>,
     MakeKindOf<TemperatureKind>},
    {ikMHD, "MHD", "MHD", "MHD", TimeOf<&TIni::MHD>, MakeKindOf<StopDeparturesKind>,
     StopDeparturesKind::SettingsFields},
    {ikDoprava, "DOPRAVA", "DOPRAVA", "Doprava", TimeOf<&TIni::Doprava>, MakeKindOf<JourneysKind>,
     JourneysKind::SettingsFields},
    {ikTelevize, "TELEVIZE", "TELEVIZE", "Televize", TimeOf<&TIni::Televize>,
     MakeKindOf<TelevisionKind>, TelevisionKind::SettingsFields},
    {ikMarela, "MARELA", "MARELA", "Marela", TimeOf<&TIni::Marela>, MakeKindOf<PortalKind>},
    {ikAlbert, "ALBERT", "ALBERT", "Albert", TimeOf<&TIni::Albert>, MakeKindOf<LeafletKind>,
     LeafletKind::SettingsFields},
    {ikDomUcto, "DOMUCTO", "DOM. ÚČETNICTVÍ"_cz, "DomUcto", TimeOf<&TIni::DomUcto>,
     MakeKindOf<AccountsKind>},
    {ikText, "", "TEXT", "Text", TimeOf<&TIni::Text>, MakeKindOf<TextKind>},
};

} // namespace

KindTable ProgramKinds() {
    return kKinds;
}
