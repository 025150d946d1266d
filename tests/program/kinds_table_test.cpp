// The kinds table: a kind of the test's own joins the program through one line of a table (no
// line of the window changes for it); the window starts it by its keyword, shows it, passes it the
// keys, opens its detail, offers printing there, restarts with its selection, keeps it open for
// its display time, and the kind menu and the settings dialog offer it. A start the table has no
// line for shows nothing. The program's own table: each kind keeps its display time in its own
// setting.

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <QSpinBox>
#include <QTabWidget>

#include <array>

#include "app/main/detail_window.h"
#include "app/main/row_cursor.h"
#include "app/settings/form_nastaveni.h"
#include "common/cp1250.h"
#include "platform/keys.h"
#include "program/kinds_table.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window/form_fixture.h"
#include "tests/support/window/modal.h"

namespace {

using Snippets = std::vector<std::string>;

constexpr TColor kSquare = 0x0000CC;

class SquareKind : public DisplayKind {
public:
    explicit SquareKind(KindHost& host) : DisplayKind(host) {}

    void Show() override {
        ++shown;
        FitWindow(300, 200);
        Canvas& c = canvas();
        c.pen = {kSquare, 1, true};
        c.brush = {kSquare, true};
        c.Rectangle(50, 50, 250, 150);
        RowCursor.Setup(&c, 2, 60, 40, 20);
        Speech().BeginPhrase();
        Speech().AddSnippet("_je.snd");
        Speech().EndPhrase();
    }
    void KeyDown(int key) override {
        keys.push_back(key);
        Host().ListKeyDown(key);
    }
    bool OpenDetail() override {
        Host().OpenDetailWindow([this](TForm_Detail& detail) {
            detailRow = RowCursor.CurrentIndex();
            detail.canvas().pen = {kSquare, 1, true};
        });
        return true;
    }
    bool CanPrint() const override { return true; }
    void Print() override { ++printed; }
    std::vector<std::string> RestartArguments() const override { return {"7"}; }

    int shown = 0;
    std::vector<int> keys;
    int detailRow = -1;
    int printed = 0;
};

// A kind the program does not have: its own value, keyword, titles and settings section.
constexpr InfoKind ikCtverec = static_cast<InfoKind>(10);
std::int32_t& SquareTime(TIni& ini) {
    return ini.Text.Cas;
}
constexpr KindEntry kTestKinds[] = {
    {ikCtverec, "CTVEREC", "ČTVEREC"_cz, "Ctverec", SquareTime, MakeKindOf<SquareKind>}};

TEST(KindsTable, AKindOfItsOwnIsShownAndGetsTheKeysDetailPrintingAndRestart) {
    FormFixture f;
    f.Settings([](TIni& ini) { ini.Text.Cas = 7; });
    TForm1& form = f.Start({"ctverec"}, kTestKinds);
    SquareKind& kind = ShownKind<SquareKind>(form);
    EXPECT_EQ(kind.shown, 1);
    EXPECT_EQ(form.size(), QSize(300, 200));
    EXPECT_EQ(PixelAt(form.canvasImage(), 150, 100), kSquare);
    EXPECT_EQ(form.Speech().Snippets(), (Snippets{"_je.snd", "konec.wav"}));
    EXPECT_EQ(form.RestartParameters(), (std::vector<std::string>{"CTVEREC", "7"}));
    EXPECT_EQ(form.CloseInterval(), 7000); // its display time

    // A digit is spoken by the window, then the kind has the key.
    QTest::keyClick(&form, Qt::Key_5);
    EXPECT_EQ(form.Speech().Snippets(), (Snippets{"5.wav", "konec.wav"}));
    QTest::keyClick(&form, Qt::Key_Down);
    EXPECT_EQ(kind.keys, (std::vector<int>{'5', vkDown}));
    EXPECT_EQ(RowCursor.CurrentIndex(), 1);

    // Enter on the row: the kind's detail, where printing is offered and reaches the kind.
    bool printOffered = false;
    WhenModalOpen([&](QWidget* window) {
        auto* detail = qobject_cast<TForm_Detail*>(window);
        ASSERT_NE(detail, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([detail] { return !detail->FirstActivation; }, 2000));
        printOffered = form.MenuTisk()->isEnabled();
        form.MenuTisk()->trigger();
        detail->close();
    });
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(kind.detailRow, 1);
    EXPECT_TRUE(printOffered);
    EXPECT_EQ(kind.printed, 1);
    EXPECT_FALSE(form.MenuTisk()->isEnabled());
    EXPECT_TRUE(form.isVisible());
}

TEST(KindsTable, AStartWithoutALineShowsNothingAndClosesAfterTheErrorTime) {
    FormFixture f;
    f.Settings([](TIni& ini) { ini.Obecne.CasChyby = 1; });
    TForm1& form = f.Start({"HODINY"}, kTestKinds);
    EXPECT_EQ(form.CurrentKind(), nullptr);
    EXPECT_EQ(form.size(), QSize(1, 1));
    EXPECT_TRUE(form.Speech().Snippets().empty());
    EXPECT_EQ(form.RestartParameters(), (std::vector<std::string>{"HODINY"}));
    QTest::keyClick(&form, Qt::Key_Down);
    EXPECT_TRUE(FormFixture::WaitFor([&form] { return !form.isVisible(); }, 5000));
}

TEST(KindsTable, TheMenuAndTheSettingsDialogOfferTheKindOfALine) {
    // The program's menu line and the test's own kind.
    const std::array<KindEntry, 2> table = {*FindKind(ProgramKinds(), ikNone), kTestKinds[0]};
    {
        FormFixture f;
        TForm1& form = f.Start({}, table);
        EXPECT_EQ(form.size(), QSize(340, 120)); // one row
        EXPECT_FALSE(Ink(form.canvasImage(), QRect(20, 35, 300, 30), [](TColor c) {
                         return c == 0x00FFFF; // the selected row's title
                     }).isEmpty());
        QTest::keyClick(&form, Qt::Key_Return);
        EXPECT_EQ(form.KindText, "CTVEREC");
    }

    TempDir dir;
    TIni ini;
    ini.Text.Cas = 42;
    TForm_Nastaveni dialog(ini, dir.path(), SettingsPages(table), ikCtverec);
    auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 4); // the general page, the kind's, the plan of starts, the servers'
    EXPECT_EQ(pages->tabText(1), QString::fromUtf8("ČTVEREC"));
    EXPECT_EQ(pages->tabText(2), QString::fromUtf8("PLÁN"));
    EXPECT_EQ(pages->tabText(3), QStringLiteral("SERVERY"));
    EXPECT_EQ(pages->currentIndex(), 1);
    auto* time = dialog.findChild<QSpinBox*>(QStringLiteral("SpinEdit_Ctverec_Cas"));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->value(), 42);
}

TEST(KindsTable, EachKindOfTheProgramKeepsItsDisplayTimeInItsOwnSetting) {
    TIni ini;
    const std::pair<InfoKind, std::int32_t*> expected[] = {
        {ikNone, &ini.Obecne.CasNavigace}, {ikHodiny, &ini.Hodiny.Cas},
        {ikTeplota, &ini.Teplota.Cas},     {ikMHD, &ini.MHD.Cas},
        {ikDoprava, &ini.Doprava.Cas},     {ikTelevize, &ini.Televize.Cas},
        {ikMarela, &ini.Marela.Cas},       {ikAlbert, &ini.Albert.Cas},
        {ikDomUcto, &ini.DomUcto.Cas},     {ikText, &ini.Text.Cas},
    };
    for (const auto& [kind, field] : expected) {
        const KindEntry* entry = FindKind(ProgramKinds(), kind);
        ASSERT_NE(entry, nullptr) << int(kind);
        EXPECT_EQ(&entry->displayTime(ini), field) << int(kind);
    }
}

} // namespace
