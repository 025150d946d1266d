// The PLÁN page filled as a Czech user fills it, on a real X server (the test runs under Xvfb)
// with the Czech keyboard layout: the keys are pressed through XTest, as a keyboard does, so
// they go through the server's layout. Pictures of the page go to the screenshot folder.

// Qt before the X11 headers, whose macros (Status, None, KeyPress) clash with it.
#include "app/main/display_kind.h"
#include "app/settings/form_nastaveni.h"
#include "app/settings/plan_page.h"
#include "common/cp1250.h"
#include "common/datetime.h"
#include "program/kinds_table.h"
#include "tests/support/systemctl_stand_in.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_desktop.h"
#include "tests/support/window/modal.h"
#include "tests/support/window/screen_capture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;

enum Column { kOn, kDays, kTime, kKind, kArgument, kNext };

// The keysym of a character the test types (Latin-1 by its code, Czech letters by name).
KeySym KeysymOf(char32_t c) {
    switch (c) {
    case U'ě':
        return XK_ecaron;
    case U'š':
        return XK_scaron;
    case U'č':
        return XK_ccaron;
    case U'ř':
        return XK_rcaron;
    case U'ž':
        return XK_zcaron;
    case U'ů':
        return XK_uring;
    case U' ':
        return XK_space;
    case U',':
        return XK_comma;
    default:
        return static_cast<KeySym>(c); // ASCII and Latin-1 (ý á í é ú …)
    }
}

// Types the text as a keyboard with the server's layout does: each character's key, with Shift
// where the layout puts it on the second level.
void Type(Display* display, const QString& text) {
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (const char32_t c : text.toUcs4()) {
        const KeySym keysym = KeysymOf(c);
        const KeyCode key = XKeysymToKeycode(display, keysym);
        ASSERT_NE(key, 0) << "no key for U+" << std::hex << static_cast<unsigned>(c);
        const bool shifted = XkbKeycodeToKeysym(display, key, 0, 0) != keysym;
        ASSERT_TRUE(!shifted || XkbKeycodeToKeysym(display, key, 0, 1) == keysym);
        if (shifted) XTestFakeKeyEvent(display, shift, True, CurrentTime);
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(display, shift, False, CurrentTime);
        XSync(display, False);
        QTest::qWait(30);
    }
}

template <typename T> T* Cell(QTableWidget* table, int row, int column) {
    QWidget* cell = table->cellWidget(row, column);
    if (auto* widget = qobject_cast<T*>(cell)) return widget;
    return cell ? cell->findChild<T*>() : nullptr;
}

// The dialog shown on its PLÁN page, once the page knows whether a user manager answers.
std::unique_ptr<TForm_Nastaveni> OpenOnThePlan(TIni& ini, const fs::path& folder,
                                               const std::vector<SettingsPageEntry>& pages) {
    auto form = std::make_unique<TForm_Nastaveni>(ini, folder, pages, 0);
    form->move(40, 40);
    form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))
        ->setCurrentWidget(form->findChild<PlanPage*>());
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto* state = form->findChild<QLabel*>(QStringLiteral("Label_Plan_Stav"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !state->text().startsWith(QString::fromUtf8("Zjišťuji")); }, 60000));
    return form;
}

TEST(PlanPageX11, CzechTextTypedOnTheCzechLayoutIsSavedAndComesBack) {
    ASSERT_EQ(QProcess::execute("setxkbmap", {"cz"}), 0);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display, &event, &error, &major, &minor));
    // The number row types Czech letters now.
    ASSERT_EQ(XkbKeycodeToKeysym(display, 11, 0, 0), static_cast<KeySym>(XK_ecaron));

    SetClock(EncodeDate(2026, 12, 13) + EncodeTime(8, 37, 0));
    TestDesktop desktop;
    TempDir folder;
    folder.write("Plan.dat", Utf8ToCp1250("1|Po-Pá|07:25|MHD|\r\n1|Každý den|*:00|HODINY|\r\n"
                                          "rozbitý řádek\r\n0|So,Ne|19:55|TELEVIZE|2\r\n"));
    const std::vector<SettingsPageEntry> pages = SettingsPages(ProgramKinds());
    const QString typed = QString::fromUtf8("Dobrý večer, ěščřžýáíé ůú");
    TIni ini;
    {
        SystemctlStandIn systemctl(SystemctlStandIn::kAnswers);
        const auto form = OpenOnThePlan(ini, folder.path(), pages);
        auto* table = form->findChild<QTableWidget*>(QStringLiteral("Table_Plan"));
        form->findChild<QPushButton*>(QStringLiteral("Button_Plan_Pridat"))->click();
        ASSERT_EQ(table->rowCount(), 5);
        auto* kind = Cell<QComboBox>(table, 4, kKind);
        kind->setCurrentIndex(kind->findText(QStringLiteral("TEXT")));
        Cell<QComboBox>(table, 4, kTime)->setCurrentIndex(19); // 18 h

        // The minute and the text typed on the keyboard.
        XSetInputFocus(display, form->winId(), RevertToParent, CurrentTime);
        XSync(display, False);
        form->activateWindow();
        auto* minute = Cell<QSpinBox>(table, 4, kTime);
        minute->setFocus();
        minute->selectAll();
        Type(display, QStringLiteral(":30"));
        auto* argument = Cell<QLineEdit>(table, 4, kArgument);
        argument->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return argument->hasFocus(); }, 5000));
        Type(display, typed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return argument->text() == typed; }, 10000))
            << argument->text().toStdString();
        EXPECT_EQ(minute->value(), 30);
        EXPECT_EQ(table->item(4, kNext)->text(), QString::fromUtf8("pondělí 14. 12. 18:30"));
        SaveScreen("i26-plan-edit.png");
        form->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(systemctl.Calls().back(), "--user enable --now hlasovnik-plan-1.timer "
                                            "hlasovnik-plan-2.timer hlasovnik-plan-3.timer");
    }
    EXPECT_EQ(ReadBytes(folder / "Plan.dat"),
              Utf8ToCp1250("1|Po-Pá|07:25|MHD|\r\n1|Každý den|*:00|HODINY|\r\nrozbitý řádek\r\n"
                           "0|So,Ne|19:55|TELEVIZE|2\r\n1|Po-Pá|18:30|TEXT|Dobrý večer, "
                           "ěščřžýáíé ůú\r\n"));

    // Opened again: the same rows, the text as typed.
    {
        SystemctlStandIn systemctl(SystemctlStandIn::kAnswers);
        const auto form = OpenOnThePlan(ini, folder.path(), pages);
        auto* table = form->findChild<QTableWidget*>(QStringLiteral("Table_Plan"));
        ASSERT_EQ(table->rowCount(), 5);
        EXPECT_EQ(Cell<QLineEdit>(table, 4, kArgument)->text(), typed);
        EXPECT_EQ(table->item(2, kDays)->text(), QString::fromUtf8("rozbitý řádek"));
        QTest::qWait(200);
        SaveScreen("i26-plan.png");
    }

    // Where no user manager answers: the page says so and shows the crontab lines.
    {
        SystemctlStandIn systemctl(SystemctlStandIn::kUnreachable);
        const auto form = OpenOnThePlan(ini, folder.path(), pages);
        auto* button = form->findChild<QPushButton*>(QStringLiteral("Button_Plan_Crontab"));
        ASSERT_TRUE(button->isVisible());
        QTest::qWait(200);
        SaveScreen("i26-plan-no-manager.png");
        QString lines;
        WhenModalOpen([&](QWidget* window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
            lines = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Plan_Crontab"))
                        ->toPlainText();
            QTest::qWait(200);
            SaveScreen("i26-plan-crontab.png");
            window->close();
        });
        button->click();
        EXPECT_TRUE(lines.contains(QString::fromUtf8("30 18 * * 1-5 DISPLAY=")))
            << lines.toStdString();
    }
    SetClock(std::nullopt);
    XCloseDisplay(display);
}

} // namespace
