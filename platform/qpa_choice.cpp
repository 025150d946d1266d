#include "platform/qpa_choice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Set and not empty (Qt, too, takes an empty QT_QPA_PLATFORM for none).
bool Given(const EnvironmentLookup& variable, const char* name) {
    const char* value = variable(name);
    return value && *value;
}

} // namespace

QpaChoice ChooseQpaPlatform(const EnvironmentLookup& variable) {
    if (Given(variable, "QT_QPA_PLATFORM")) return {};
    const char* session = variable("XDG_SESSION_TYPE");
    const bool wayland =
        Given(variable, "WAYLAND_DISPLAY") || (session && std::strcmp(session, "wayland") == 0);
    if (!wayland) return {};
    // XWayland. Should its display not answer after all, Qt falls back to Wayland.
    if (Given(variable, "DISPLAY")) return {"xcb;wayland", false};
    return {"", true};
}

void ApplyQpaPlatformChoice() {
    const QpaChoice choice = ChooseQpaPlatform([](const char* name) { return std::getenv(name); });
    if (!choice.platform.empty()) ::setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    if (choice.waylandOnly)
        std::fputs(
            "Hlasovník běží přímo na Waylandu, protože chybí X server (XWayland): okno nelze "
            "vycentrovat ani udržet nad ostatními okny.\n",
            stderr);
}
