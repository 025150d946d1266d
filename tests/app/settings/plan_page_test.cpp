// The settings dialog's PLÁN page: the plan's rows from Plan.dat, edited, saved and put into
// effect on OK through systemctl (a stand-in that records its calls), or shown as crontab lines
// where no user manager answers.

#include "app/settings/form_nastaveni.h"
#include "app/settings/plan_page.h"

#include "app/main/display_kind.h"
#include "common/cp1250.h"
#include "common/datetime.h"
#include "program/kinds_table.h"
#include "tests/support/systemctl_stand_in.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_desktop.h"
#include "tests/support/window/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

enum Column { kOn, kDays, kTime, kKind, kArgument, kNext };

std::vector<SettingsPageEntry> Pages() {
    return SettingsPages(ProgramKinds());
}

// Plan.dat as the program writes it: Windows-1250 lines ending in CR LF.
std::string PlanBytes(std::initializer_list<const char*> utf8Lines) {
    std::string bytes;
    for (const char* line : utf8Lines) bytes += Utf8ToCp1250(line) + "\r\n";
    return bytes;
}

ino_t Inode(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The dialog on a program folder and a desktop of the test's own, the clock at Sunday 13
// December 2026, 8:37.
struct PlanDialog {
    TestDesktop desktop;
    TempDir folder;
    TIni ini;

    PlanDialog() { SetClock(EncodeDate(2026, 12, 13) + EncodeTime(8, 37, 0)); }
    ~PlanDialog() { SetClock(std::nullopt); }

    fs::path Units() const { return desktop.path() / "config" / "systemd" / "user"; }

    // The dialog shown on the PLÁN page (which asks for the user manager once it is seen).
    std::unique_ptr<TForm_Nastaveni> Open(int kind = 0, bool showPlan = true) {
        auto form = std::make_unique<TForm_Nastaveni>(ini, folder.path(), Pages(), kind);
        if (showPlan) {
            auto* pages = form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
            pages->setCurrentWidget(form->findChild<PlanPage*>());
        }
        form->show();
        if (showPlan) {
            // Until the page knows whether a user manager answers.
            auto* state = form->findChild<QLabel*>(QStringLiteral("Label_Plan_Stav"));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !state->text().startsWith(QString::fromUtf8("Zjišťuji")); }, 60000));
        }
        return form;
    }
};

PlanPage* Page(const QWidget& form) {
    return form.findChild<PlanPage*>();
}
QTableWidget* Table(const QWidget& form) {
    return form.findChild<QTableWidget*>(QStringLiteral("Table_Plan"));
}
template <typename T> T* Cell(const QWidget& form, int row, int column) {
    QWidget* cell = Table(form)->cellWidget(row, column);
    if (auto* widget = qobject_cast<T*>(cell)) return widget;
    return cell ? cell->findChild<T*>() : nullptr;
}
// The next start beside a row as it reads under its column's caption ("Příště: …"), or the
// word for a row switched off.
QString NextText(const QWidget& form, int row) {
    const QString text = Table(form)->item(row, kNext)->text();
    if (text == QStringLiteral("Vypnuto")) return text;
    return Table(form)->horizontalHeaderItem(kNext)->text() + QStringLiteral(": ") + text;
}
// Clicks the entry of a row's days menu called `caption`.
void ChooseDay(const QWidget& form, int row, const char* caption) {
    QMenu* menu = Cell<QToolButton>(form, row, kDays)->menu();
    Q_EMIT menu->aboutToShow();
    for (QAction* action : menu->actions())
        if (action->text() == QString::fromUtf8(caption)) return action->trigger();
    ADD_FAILURE() << caption;
}

TEST(PlanPage, ShowsTheRowsWithTheirNextStartsAndAnUnreadableLineInRed) {
    PlanDialog dialog;
    dialog.folder.write("Plan.dat", PlanBytes({"1|Po-Pá|07:25|MHD|", "1|Každý den|*:00||",
                                               "rozbitý řádek", "0|So,Ne|09:00|TEXT|Dobrý den"}));
    SystemctlStandIn systemctl(SystemctlStandIn::kAnswers);
    const auto form = dialog.Open();
    QTableWidget* table = Table(*form);
    ASSERT_EQ(table->rowCount(), 4);

    EXPECT_EQ(table->item(0, kOn)->checkState(), Qt::Checked);
    EXPECT_EQ(Cell<QToolButton>(*form, 0, kDays)->text(), QString::fromUtf8("Po–Pá"));
    EXPECT_EQ(Cell<QComboBox>(*form, 0, kTime)->currentText(), QStringLiteral("7"));
    EXPECT_EQ(Cell<QSpinBox>(*form, 0, kTime)->text(), QStringLiteral(":25"));
    EXPECT_EQ(Cell<QComboBox>(*form, 0, kKind)->currentText(), QStringLiteral("MHD"));
    EXPECT_TRUE(Cell<QLineEdit>(*form, 0, kArgument)->isEnabled());
    EXPECT_EQ(NextText(*form, 0), QString::fromUtf8("Příště: pondělí 14. 12. 7:25"));
    EXPECT_EQ(table->item(0, kNext)->toolTip(), QString::fromUtf8("Příště: pondělí 14. 12. 7:25"));

    EXPECT_EQ(Cell<QComboBox>(*form, 1, kTime)->currentText(),
              QString::fromUtf8("každou hodinu v"));
    EXPECT_EQ(Cell<QSpinBox>(*form, 1, kTime)->text(), QStringLiteral(":00"));
    EXPECT_EQ(Cell<QComboBox>(*form, 1, kKind)->currentText(), QString::fromUtf8("nabídka druhů"));
    EXPECT_FALSE(Cell<QLineEdit>(*form, 1, kArgument)->isEnabled()); // the menu takes none
    EXPECT_EQ(NextText(*form, 1), QString::fromUtf8("Příště: neděle 13. 12. 9:00"));

    // The line that does not read: as it stands, in red, across the row.
    EXPECT_EQ(table->item(2, kDays)->text(), QString::fromUtf8("rozbitý řádek"));
    EXPECT_EQ(table->item(2, kDays)->foreground().color(), QColor(0xC0, 0, 0));
    EXPECT_EQ(table->columnSpan(2, kDays), 5);
    EXPECT_EQ(table->cellWidget(2, kKind), nullptr);

    EXPECT_EQ(table->item(3, kOn)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Cell<QLineEdit>(*form, 3, kArgument)->text(), QString::fromUtf8("Dobrý den"));
    EXPECT_EQ(NextText(*form, 3), QStringLiteral("Vypnuto"));

    // A changed time shows its next start at once.
    Cell<QComboBox>(*form, 3, kTime)->setCurrentIndex(0); // every hour
    table->item(3, kOn)->setCheckState(Qt::Checked);
    EXPECT_EQ(NextText(*form, 3), QString::fromUtf8("Příště: neděle 13. 12. 9:00"));
}

TEST(PlanPage, EditsAreSavedAsTheRowsSayPutIntoEffectAndComeBack) {
    PlanDialog dialog;
    // A row in a spelling of its own, which stays while the row is not changed.
    dialog.folder.write("Plan.dat", PlanBytes({"1|po-pá|7:25|mhd|", "1|Každý den|*:00|HODINY|",
                                               "rozbitý řádek", "1|Ne|19:55|TELEVIZE|2"}));
    SystemctlStandIn systemctl(SystemctlStandIn::kAnswers);
    std::vector<std::string> saved;
    {
        const auto form = dialog.Open();
        QTableWidget* table = Table(*form);
        ASSERT_EQ(table->rowCount(), 4);
        // The hourly clock off, the television one minute later.
        table->item(1, kOn)->setCheckState(Qt::Unchecked);
        Cell<QSpinBox>(*form, 3, kTime)->setValue(56);
        // The last day of a row stays: a row runs on some day.
        ChooseDay(*form, 3, "Ne");
        EXPECT_EQ(Cell<QToolButton>(*form, 3, kDays)->text(), QStringLiteral("Ne"));
        ChooseDay(*form, 3, "So");
        EXPECT_EQ(Cell<QToolButton>(*form, 3, kDays)->text(), QStringLiteral("So, Ne"));

        // A new row: every day but Monday, every hour at :05, a free text with diacritics.
        form->findChild<QPushButton*>(QStringLiteral("Button_Plan_Pridat"))->click();
        ASSERT_EQ(table->rowCount(), 5);
        EXPECT_EQ(table->currentRow(), 4);
        ChooseDay(*form, 4, "Každý den");
        ChooseDay(*form, 4, "Po");
        EXPECT_EQ(Cell<QToolButton>(*form, 4, kDays)->text(), QString::fromUtf8("Út–Ne"));
        Cell<QComboBox>(*form, 4, kTime)->setCurrentIndex(0);
        Cell<QSpinBox>(*form, 4, kTime)->setValue(5);
        QComboBox* kind = Cell<QComboBox>(*form, 4, kKind);
        kind->setCurrentIndex(kind->findText(QStringLiteral("TEXT")));
        QLineEdit* argument = Cell<QLineEdit>(*form, 4, kArgument);
        // What a line of the file cannot hold is refused: the separator.
        for (const QChar c : QString::fromUtf8("Žluťoučký| kůň")) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(argument, &key);
        }
        EXPECT_EQ(argument->text(), QString::fromUtf8("Žluťoučký kůň"));
        EXPECT_EQ(NextText(*form, 4), QString::fromUtf8("Příště: neděle 13. 12. 9:05"));

        // The unreadable line cannot be edited, only removed; here it stays.
        table->setCurrentCell(2, kOn);
        EXPECT_TRUE(
            form->findChild<QPushButton*>(QStringLiteral("Button_Plan_Odebrat"))->isEnabled());

        saved = Page(*form)->Lines();
        form->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
        EXPECT_FALSE(form->isVisible());
    }
    EXPECT_EQ(
        ReadBytes(dialog.folder / "Plan.dat"),
        PlanBytes({"1|po-pá|7:25|mhd|", "0|Každý den|*:00|HODINY|", "rozbitý řádek",
                   "1|So,Ne|19:56|TELEVIZE|2", "1|Út,St,Čt,Pá,So,Ne|*:05|TEXT|Žluťoučký kůň"}));
    // Put into effect: one timer and one service for each row switched on.
    EXPECT_EQ(OwnPlanUnits(),
              (std::vector<std::string>{"hlasovnik-plan-1.service", "hlasovnik-plan-1.timer",
                                        "hlasovnik-plan-2.service", "hlasovnik-plan-2.timer",
                                        "hlasovnik-plan-3.service", "hlasovnik-plan-3.timer"}));
    const std::vector<std::string> calls = systemctl.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "--user daemon-reload"), calls.end());
    EXPECT_EQ(calls.back(), "--user enable --now hlasovnik-plan-1.timer hlasovnik-plan-2.timer "
                            "hlasovnik-plan-3.timer");

    // Opened again: the same rows.
    const auto again = dialog.Open();
    EXPECT_EQ(Page(*again)->Lines(), saved);
    EXPECT_EQ(Cell<QLineEdit>(*again, 4, kArgument)->text(), QString::fromUtf8("Žluťoučký kůň"));
    // The narrow column shows the start of a text; the tip shows it whole.
    EXPECT_TRUE(Cell<QLineEdit>(*again, 4, kArgument)
                    ->toolTip()
                    .startsWith(QString::fromUtf8("<p>Žluťoučký kůň</p>")));

    // A row removed and OK: exactly its units go.
    Table(*again)->setCurrentCell(3, kOn);
    again->findChild<QPushButton*>(QStringLiteral("Button_Plan_Odebrat"))->click();
    ASSERT_EQ(Table(*again)->rowCount(), 4);
    again->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    EXPECT_EQ(OwnPlanUnits(),
              (std::vector<std::string>{"hlasovnik-plan-1.service", "hlasovnik-plan-1.timer",
                                        "hlasovnik-plan-3.service", "hlasovnik-plan-3.timer"}));
}

TEST(PlanPage, WithoutAUserManagerThePageSaysSoAndShowsCrontabLines) {
    PlanDialog dialog;
    dialog.folder.write("Plan.dat", PlanBytes({"1|Po-Pá|07:25|MHD|", "0|Ne|08:00|HODINY|"}));
    SystemctlStandIn systemctl(SystemctlStandIn::kUnreachable);
    const auto form = dialog.Open();
    auto* state = form->findChild<QLabel*>(QStringLiteral("Label_Plan_Stav"));
    EXPECT_EQ(state->text(),
              QString::fromUtf8("Správce služeb systemd pro uživatele není k dispozici (systemctl "
                                "--user: Failed to connect to bus: No medium found). Plán se "
                                "nezapne a nic jiného se nezmění."));
    auto* button = form->findChild<QPushButton*>(QStringLiteral("Button_Plan_Crontab"));
    ASSERT_TRUE(button->isVisible());
    // The lines of the rows switched on, as they are when asked for.
    const auto crontab = [&] {
        QString lines;
        WhenModalOpen([&](QWidget* window) {
            EXPECT_EQ(window->objectName(), QStringLiteral("Form_Crontab"));
            lines = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Plan_Crontab"))
                        ->toPlainText();
            window->close();
        });
        button->click();
        return lines.toStdString();
    };
    const std::string program = "'" + (dialog.folder / "hlasovnik").string() + "' 'MHD'\n";
    std::string lines = crontab();
    EXPECT_NE(lines.find("\n25 7 * * 1-5 DISPLAY="), std::string::npos) << lines;
    EXPECT_NE(lines.find(program), std::string::npos) << lines;
    EXPECT_EQ(lines.find("HODINY"), std::string::npos) << lines;
    Cell<QSpinBox>(*form, 0, kTime)->setValue(40);
    lines = crontab();
    EXPECT_NE(lines.find("\n40 7 * * 1-5 DISPLAY="), std::string::npos) << lines;

    // OK saves the plan and changes nothing else, without a word more.
    form->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ReadBytes(dialog.folder / "Plan.dat"),
              PlanBytes({"1|Po-Pá|07:40|MHD|", "0|Ne|08:00|HODINY|"}));
    EXPECT_FALSE(fs::exists(dialog.Units()));
}

TEST(PlanPage, TimersThatCannotBeStartedAreToldAndThePlanStaysSaved) {
    PlanDialog dialog;
    SystemctlStandIn systemctl(SystemctlStandIn::kRefusesToEnable);
    const auto form = dialog.Open();
    form->findChild<QPushButton*>(QStringLiteral("Button_Plan_Pridat"))->click();
    QString message;
    WhenModalOpen([&](QWidget* box) {
        EXPECT_EQ(box->objectName(), QStringLiteral("TMessageForm"));
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("Label1")))
            message = label->text();
        box->close();
    });
    form->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    EXPECT_TRUE(message.contains(QString::fromUtf8("Plán spouštění je uložený, ale nepodařilo se "
                                                   "ho celý zapnout")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Failed to enable unit: Access denied")))
        << message.toStdString();
    EXPECT_FALSE(form->isVisible()); // saved: nothing more the dialog could do
    EXPECT_EQ(ReadBytes(dialog.folder / "Plan.dat"), PlanBytes({"1|Po-Pá|07:00|HODINY|"}));
}

TEST(PlanPage, OkOnAnotherPageLeavesThePlanAlone) {
    // A plan taken out by "hlasovnik --plan off" stays out when other settings are saved.
    PlanDialog dialog;
    dialog.folder.write("Plan.dat", PlanBytes({"1|Po-Pá|07:25|MHD|"}));
    const ino_t before = Inode(dialog.folder / "Plan.dat");
    SystemctlStandIn systemctl(SystemctlStandIn::kAnswers);
    const auto form = dialog.Open(3, false);
    form->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(systemctl.Calls().empty());
    EXPECT_EQ(Inode(dialog.folder / "Plan.dat"), before);
}

TEST(PlanPage, APlanThatCannotBeReadIsNeitherShownNorWritten) {
    PlanDialog dialog;
    const std::string big(5 * 1024 * 1024, 'x');
    dialog.folder.write("Plan.dat", big);
    SystemctlStandIn systemctl(SystemctlStandIn::kAnswers);
    const auto form = dialog.Open();
    EXPECT_EQ(Table(*form)->rowCount(), 0);
    EXPECT_FALSE(Table(*form)->isEnabled());
    EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("Button_Plan_Pridat"))->isEnabled());
    EXPECT_TRUE(
        form->findChild<QLabel*>(QStringLiteral("Label_Plan_Stav"))
            ->text()
            .contains(QString::fromUtf8("je větší než 4 MB, a proto ho program nepřepíše")));
    form->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(fs::file_size(dialog.folder / "Plan.dat"), big.size());
    EXPECT_TRUE(systemctl.Calls().empty());
}

} // namespace
