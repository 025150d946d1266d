#include "program/kinds_table.h"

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

namespace {

// A keyword without a line shows nothing and closes after its time.
constexpr KindEntry kKinds[] = {
    {ikNone, MakeKindOf<MenuKind>},           // no keyword: the kind menu
    {ikHodiny, MakeKindOf<ClockKind>},        // HODINY
    {ikTeplota, MakeKindOf<TemperatureKind>}, // TEPLOTA
    {ikMHD, MakeKindOf<StopDeparturesKind>},  // MHD
    {ikDoprava, MakeKindOf<JourneysKind>},    // DOPRAVA [destination]
    {ikTelevize, MakeKindOf<TelevisionKind>}, // TELEVIZE [channel]
    {ikMarela, MakeKindOf<PortalKind>},       // MARELA
    {ikAlbert, MakeKindOf<LeafletKind>},      // ALBERT [chapter]
    {ikDomUcto, MakeKindOf<AccountsKind>},    // DOMUCTO
    {ikText, MakeKindOf<TextKind>},           // any other text
};

} // namespace

KindTable ProgramKinds() {
    return kKinds;
}
