// Entry of every test program: a QApplication on the platform the environment names (offscreen
// by default), so widgets, fonts and timers work as in the program, on a desktop of its own (no
// application or association of the machine's reaches a test), drawing SVG pictures with the
// build's module.
#include "common/svg_drawing.h"
#include "tests/support/test_desktop.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const TestDesktop desktop;
    QApplication app(argc, argv);
    SetSvgModule(HL_SVG_MODULE);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
