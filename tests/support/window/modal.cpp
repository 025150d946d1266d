/*
 * Polls every 10 ms from the event loop until a visible modal window is active, then runs the
 * action once on it. TypeKey sends the key to the window's focused control, or to the window when
 * nothing has focus.
 */
#include "tests/support/window/modal.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

void WhenModalOpen(std::function<void(QWidget*)> action) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action = std::move(action)] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || !window->isVisible()) return;
        poll->stop();
        // The timer is deleted later, not at once, because it is still emitting the signal whose
        // handler is running here.
        poll->deleteLater();
        action(window);
    });
    poll->start();
}

void TypeKey(QWidget* window, Qt::Key key) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key);
}
