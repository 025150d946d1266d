#pragma once
// The keys of the kinds whose modules are still to come. Each object owns only the keys that
// work today and shows nothing (the window closes after the kind's time); the kind's own module
// takes its part over when it comes.
//   ALBERT:           Left starts the sibling viewer's overview, Right its other view; the
//                     other keys move the row cursor. A restart keeps the chapter.

#include "cp1250.h"
#include "display_kind.h"
#include "navigation_bar.h"

// The captions of the Left and Right buttons of its navigation bar, for when it draws one.
inline constexpr NavigationActions kLeafletActions = {"Přehled"_cz, "Výběr"_cz};

// The leaflet keys: the sibling viewer `program` with "vypis" on Left and
// `rightView` on Right; the page-load bar at the top right.
class ViewerKeys : public DisplayKind {
public:
    ViewerKeys(KindHost& host, const char* program, const char* rightView)
        : DisplayKind(host), program_(program), rightView_(rightView) {}

    void Show() override {}
    void KeyDown(int key) override;
    std::vector<std::string> RestartArguments() const override;
    void PlaceProgressBar(ProgressBar& bar, int canvasWidth) const override;

    // The selection a restart hands on: the leaflet chapter.
    int Selection = 0;

private:
    const char* program_;
    const char* rightView_;
};

class LeafletKeys : public ViewerKeys {
public:
    explicit LeafletKeys(KindHost& host) : ViewerKeys(host, "letak_prohlizec", "vyber") {}
};
