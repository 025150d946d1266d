// The kinds table: a kind of the test's own joins the main window through a table alone (no
// line of the window changes for it); the window shows it, passes it the keys, opens its detail,
// offers printing there and restarts with its selection. A keyword the table lacks shows nothing.

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "app/main/detail_window.h"
#include "app/main/row_cursor.h"
#include "platform/keys.h"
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

constexpr KindEntry kTestKinds[] = {{ikTeplota, MakeKindOf<SquareKind>}};

TEST(KindsTable, AKindOfItsOwnIsShownAndGetsTheKeysDetailPrintingAndRestart) {
    FormFixture f;
    TForm1& form = f.Start({"TEPLOTA"}, kTestKinds);
    SquareKind& kind = ShownKind<SquareKind>(form);
    EXPECT_EQ(kind.shown, 1);
    EXPECT_EQ(form.size(), QSize(300, 200));
    EXPECT_EQ(PixelAt(form.canvasImage(), 150, 100), kSquare);
    EXPECT_EQ(form.Speech().Snippets(), (Snippets{"_je.snd", "konec.wav"}));
    EXPECT_EQ(form.RestartParameters(), (std::vector<std::string>{"TEPLOTA", "7"}));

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

TEST(KindsTable, AKeywordWithoutALineShowsNothing) {
    FormFixture f;
    f.Settings([](TIni& ini) { ini.Hodiny.Cas = 1; });
    TForm1& form = f.Start({"HODINY"}, kTestKinds);
    EXPECT_EQ(form.CurrentKind(), nullptr);
    EXPECT_EQ(form.size(), QSize(1, 1));
    EXPECT_TRUE(form.Speech().Snippets().empty());
    EXPECT_EQ(form.RestartParameters(), (std::vector<std::string>{"HODINY"}));
    QTest::keyClick(&form, Qt::Key_Down);
    EXPECT_TRUE(FormFixture::WaitFor([&form] { return !form.isVisible(); }, 5000));
}

} // namespace
