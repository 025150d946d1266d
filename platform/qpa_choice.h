#pragma once
// The Qt platform of the program's windows on a Wayland desktop.
//
// A native Wayland client can neither place its top-level window nor keep it above the others,
// so the centred, stay-on-top, see-through window needs X11. On a Wayland session with an X
// display at hand (XWayland) the program runs on Qt's X11 platform; without one it runs natively
// and says so. A platform the user chose in QT_QPA_PLATFORM always wins.

#include <functional>
#include <string>

struct QpaChoice {
    // The value for QT_QPA_PLATFORM; empty: leave the platform to the user or to Qt.
    std::string platform;
    // A Wayland session without any X display: the window can be neither centred nor kept on top.
    bool waylandOnly = false;
};

// A variable's value from an environment; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The choice for the environment.
QpaChoice ChooseQpaPlatform(const EnvironmentLookup& variable);

// Makes the choice for this process before its application object exists: sets QT_QPA_PLATFORM,
// which the programs it starts inherit, or tells once on standard error, in Czech, that the
// window cannot be centred or kept on top.
void ApplyQpaPlatformChoice();
