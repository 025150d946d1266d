/*
 * Presses Enter on the form. The callback given to WhenModalOpen then polls the modal window every
 * 50 ms until drawn holds or 15 s pass. After that it records the time, lets look read the window,
 * and closes it with Escape.
 */
#include "tests/support/window/detail_probe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "app/main/detail_window.h"
#include "app/main/form1.h"
#include "tests/support/window/modal.h"

DetailProbe ProbeDetail(TForm1& form, const std::function<bool(TForm_Detail&)>& drawn,
                        const std::function<void(TForm_Detail&)>& look) {
    DetailProbe probe;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    WhenModalOpen([&](QWidget* window) {
        auto* detail = qobject_cast<TForm_Detail*>(window);
        if (!detail) {
            ADD_FAILURE() << "not the detail window: " << window->metaObject()->className();
            window->close();
            // The wrong window is closed first; 200 ms later, any detail window still visible
            // beneath it is closed as well.
            QTimer::singleShot(200, [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<TForm_Detail*>(w); d && d->isVisible()) d->close();
            });
            return;
        }
        QObject::connect(&poll, &QTimer::timeout, [&, detail] {
            // After 15 s, look runs even though drawn is still false, and milliseconds then
            // reports about 15000.
            if (!drawn(*detail) && clock.elapsed() < 15000) return;
            poll.stop();
            probe.opened = true;
            probe.milliseconds = clock.elapsed();
            look(*detail);
            QTest::keyClick(detail, Qt::Key_Escape);
        });
        poll.start(50);
    });
    QTest::keyClick(&form, Qt::Key_Return);
    return probe;
}
