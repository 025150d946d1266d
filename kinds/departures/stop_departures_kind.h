#pragma once
// The departures kind (MHD): the next departures from the user's stop in two columns, into town
// on the left and out of town on the right, and the next three into town spoken.

#include "app/main/display_kind.h"

class StopDeparturesKind : public DisplayKind {
public:
    explicit StopDeparturesKind(KindHost& host) : DisplayKind(host) {}

    // The fields of its page in the settings dialog.
    static void SettingsFields(SettingsPage& page, TIni& ini);

    void Show() override { ShowStopDepartures(); }
    void ShowStopDepartures();
};
