#include "kinds_table.h"

#include "accounts_kind.h"
#include "clock_kind.h"
#include "journeys_kind.h"
#include "leaflet_kind.h"
#include "menu_kind.h"
#include "portal_kind.h"
#include "stop_departures_kind.h"
#include "television_kind.h"
#include "temperature_kind.h"
#include "text_kind.h"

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
