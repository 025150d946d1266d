#include "clipboard.h"

#include "cp1250.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>

void CopyToClipboard(std::string_view text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(ToQString(text));
}

QWidget* FindProcessWindow(std::int64_t processId) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        processId != QCoreApplication::applicationPid())
        return nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (window->isVisible() && window->isEnabled()) return window;
    return nullptr;
}
