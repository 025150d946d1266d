/*
 * Centres a window on the primary screen, offset by that screen's origin on the desktop and using
 * the size from CurrentScreenSize. A window larger than that size gets a negative offset.
 */
#include "app/dialogs/screen_place.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/screen.h"

QPoint CentredOnScreen(int width, int height) {
    QPoint origin;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        origin = primary->geometry().topLeft();
    const ScreenSize screen = CurrentScreenSize();
    return origin + QPoint((screen.width - width) / 2, (screen.height - height) / 2);
}
