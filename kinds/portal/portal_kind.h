#pragma once
// The resident portal kind (MARELA): who of the portal's users logged in last and when, their
// unread events and exams, the user's unread messages, the calendar changes and the nearest
// exams, from the portal's database; the messages and the calendar spoken. Keys 0 and 1 open
// the portal's messages and calendar pages in the web browser.

#include "app/main/display_kind.h"
#include "kinds/portal/portal_reader.h"

class PortalKind : public DisplayKind {
public:
    explicit PortalKind(KindHost& host) : DisplayKind(host) {}

    void Show() override { ShowPortal(); }
    void KeyDown(int key) override;
    void ShowPortal();

    // What the last showing read from the portal.
    TPortalData Data;
};
