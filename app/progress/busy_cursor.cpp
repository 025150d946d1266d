#include "app/progress/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace {

// A GUI application, asked on its own thread: the cursor belongs to that thread, so busy work of
// other threads (pages read in the background) shows nothing.
bool GuiApplication() {
    const QCoreApplication* app = QCoreApplication::instance();
    return qobject_cast<const QGuiApplication*>(app) && QThread::currentThread() == app->thread();
}

} // namespace

bool TBusyCursor::Begin() {
    if (!GuiApplication()) return false;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    return true;
}

void TBusyCursor::End() {
    QGuiApplication::restoreOverrideCursor();
}

bool TBusyCursor::Shown() const {
    if (!GuiApplication()) return false;
    const QCursor* current = QGuiApplication::overrideCursor();
    return current && current->shape() == Qt::WaitCursor;
}
