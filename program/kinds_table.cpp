#include "kinds_table.h"

#include "clock_kind.h"
#include "journeys_kind.h"
#include "menu_kind.h"
#include "pending_kinds.h"
#include "stop_departures_kind.h"
#include "television_kind.h"
#include "text_kind.h"

namespace {

// Keywords without a line (TEPLOTA, DOMUCTO) show nothing yet and close after their time.
constexpr KindEntry kKinds[] = {
    {ikNone, MakeKindOf<MenuKind>},           // no keyword: the kind menu
    {ikHodiny, MakeKindOf<ClockKind>},        // HODINY
    {ikMHD, MakeKindOf<StopDeparturesKind>},  // MHD
    {ikDoprava, MakeKindOf<JourneysKind>},    // DOPRAVA [destination]
    {ikTelevize, MakeKindOf<TelevisionKind>}, // TELEVIZE [channel]
    {ikMarela, MakeKindOf<PortalKeys>},       // MARELA
    {ikAlbert, MakeKindOf<LeafletKeys>},      // ALBERT [chapter]
    {ikText, MakeKindOf<TextKind>},           // any other text
};

} // namespace

KindTable ProgramKinds() {
    return kKinds;
}
