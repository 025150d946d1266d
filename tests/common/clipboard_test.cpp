#include "clipboard.h"
#include "cp1250.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Clipboard, CopyPutsThePlainTextThere) {
    CopyToClipboard("Příliš žluťoučký kůň"_cz);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Příliš žluťoučký kůň"));
}

TEST(Clipboard, FindProcessWindowFindsOurVisibleEnabledWindow) {
    QWidget hidden;
    QWidget disabled;
    disabled.setEnabled(false);
    disabled.show();
    EXPECT_EQ(FindProcessWindow(QCoreApplication::applicationPid()), nullptr);
    QWidget shown;
    shown.show();
    EXPECT_EQ(FindProcessWindow(QCoreApplication::applicationPid()), &shown);
    EXPECT_EQ(FindProcessWindow(QCoreApplication::applicationPid() + 1), nullptr);
}
