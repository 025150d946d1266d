// Blocking client calls on a worker thread while the window's event loop runs.

#include "db/sql_internal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <thread>

void SqlRunBlocking(const std::function<void()>& call) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an event loop to keep alive (tools, other threads) the call runs right here.
    if (!app || QThread::currentThread() != app->thread()) {
        call();
        return;
    }
    QEventLoop loop;
    std::thread worker([&] {
        call();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The loop also ends early when the application quits; the handle is still the worker's
    // until the call returns (bounded by the connection's timeouts).
    worker.join();
}
