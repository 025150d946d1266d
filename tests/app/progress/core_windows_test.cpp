#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "app/progress/core_windows.h"
#include "tests/support/window/modal.h"
#include "update/aktualizace.h"

// A refused final copy of the update, told through the default hand-over: the error box, a line
// for each CR of the text.
TEST(CoreWindows, ARefusedUpdateCopyShowsTheErrorBox) {
    InstallCoreWindows();
    QString shown;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModalOpen([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box) {
            ADD_FAILURE() << "not the error box";
            window->close();
            return;
        }
        icon = box->icon();
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    VychoziPredani().ChybaKopirovani("Error\rFrom: /a/_New_/x.ex_\rTo: /a/x.ex_");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(shown, "Error\nFrom: /a/_New_/x.ex_\nTo: /a/x.ex_");
}
