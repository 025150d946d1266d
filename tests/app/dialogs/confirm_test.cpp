/*
 * Opens ConfirmCZ once per dialog type and answers each box from the WhenModalOpen callback, which
 * must be set up before the call. Return must give mrYes and Escape mrNo. Every box must show a
 * warning icon with the captions "&Ano" and "&Ne", and the title that goes with its type.
 */
#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "app/dialogs/dialogs.h"
#include "tests/support/window/modal.h"

namespace {

TEST(ConfirmCZ, CzechCaptionsTitleAndAnswers) {
    struct Case {
        std::uint8_t type;
        Qt::Key key;
        // Type 4 expects an empty title; type 9 has nullptr, so its title is not checked.
        const char* title; // nullptr: the dialog's standard title is left
        int expected;
    };
    const Case cases[] = {
        {0, Qt::Key_Return, "Varování", mrYes},  {1, Qt::Key_Escape, "Chyba", mrNo},
        {2, Qt::Key_Return, "Hlasovnik", mrYes}, {3, Qt::Key_Escape, "Potvrzení", mrNo},
        {4, Qt::Key_Return, "", mrYes},          {9, Qt::Key_Escape, nullptr, mrNo},
    };
    for (const Case& c : cases) {
        QStringList captions;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenModalOpen([&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            // Captions are sorted before the comparison, so only the set of buttons is checked,
            // not their order.
            for (QAbstractButton* b : box->buttons()) captions << b->text();
            title = box->windowTitle();
            icon = box->icon();
            TypeKey(window, c.key);
        });
        EXPECT_EQ(ConfirmCZ("Chcete opravdu operaci přerušit ?", c.type), c.expected);
        captions.sort();
        EXPECT_EQ(captions, (QStringList{"&Ano", "&Ne"}));
        EXPECT_EQ(icon, QMessageBox::Warning);
        if (c.title) {
            EXPECT_EQ(title, QString::fromUtf8(c.title)) << int(c.type);
        }
    }
}

} // namespace
