/*
 * Looks up one of the application's own top-level windows by class or object name and by title,
 * and brings a window to the front, restoring it when minimised, with a numeric result for each
 * outcome.
 */
#include "platform/window/own_windows.h"

#include <QApplication>
#include <QWidget>

QWidget* FindWindowByName(const QString& wantedClass, const QString& wantedCaption) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const bool classMatches = wantedClass.isEmpty() ||
                                  QString::fromLatin1(w->metaObject()->className())
                                          .compare(wantedClass, Qt::CaseInsensitive) == 0 ||
                                  w->objectName().compare(wantedClass, Qt::CaseInsensitive) == 0;
        const bool captionMatches =
            wantedCaption.isEmpty() ||
            w->windowTitle().compare(wantedCaption, Qt::CaseInsensitive) == 0;
        if (classMatches && captionMatches) return w;
    }
    return nullptr;
}

int BringToFront(QWidget* window, const QString& className, const QString& caption) {
    if (!window) {
        // A window looked up by name needs both names: an empty one returns 1 here, although
        // FindWindowByName itself would take it as matching any window.
        if (className.isEmpty() || caption.isEmpty()) return 1;
        window = FindWindowByName(className, caption);
        if (!window) return 2;
    }
    // Only the minimised flag is cleared, so a maximised or full-screen state the window had comes
    // back with it.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (!window->isVisible()) window->show();
    window->raise();
    window->activateWindow();
    return 0;
}
