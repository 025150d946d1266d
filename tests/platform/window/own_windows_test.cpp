/*
 * Checks that FindWindowByName matches shown widgets by object name or Qt class name plus title,
 * ignoring case. It also checks that BringToFront restores minimized or hidden windows.
 * BringToFront returns 0 on success, 1 for TForm1 with an empty title, and 2 for an unmatched
 * title.
 */
#include "platform/window/own_windows.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

TEST(Windows, FindAndBringToFront) {
    QWidget main, other;
    main.setObjectName("TForm1");
    main.setWindowTitle("Hlasovník");
    other.setWindowTitle("Nastavení");
    main.show();
    other.show();
    EXPECT_EQ(FindWindowByName("tform1", "HLASOVNÍK"), &main);   // case does not matter
    EXPECT_EQ(FindWindowByName("QWidget", "nastavení"), &other); // the Qt class name serves too
    EXPECT_EQ(FindWindowByName("", "Nastavení"), &other);
    EXPECT_EQ(FindWindowByName("TForm1", "Jiný"), nullptr);
    EXPECT_EQ(BringToFront(nullptr, "TForm1", ""), 1);
    EXPECT_EQ(BringToFront(nullptr, "TForm1", "Jiný"), 2);
    main.showMinimized();
    EXPECT_EQ(BringToFront(nullptr, "TForm1", "Hlasovník"), 0);
    EXPECT_FALSE(main.isMinimized());
    other.hide();
    EXPECT_EQ(BringToFront(&other), 0);
    EXPECT_TRUE(other.isVisible());
}

} // namespace
