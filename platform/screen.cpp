/*
 * Returns the size set by SetScreenSize, else the primary screen's size; nullopt resumes querying,
 * and no application or screen gives an empty size.
 */
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
std::optional<ScreenSize> g_fixed;
}

ScreenSize CurrentScreenSize() {
    if (g_fixed) return *g_fixed;
    if (!qGuiApp) return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QSize size = screen->size();
    return {size.width(), size.height()};
}

void SetScreenSize(std::optional<ScreenSize> size) {
    g_fixed = size;
}
