/*
 * Tests TSQLOkno, the SQL layer's progress window, and the stack of messages that ProgressPush,
 * ProgressSetText and ProgressPop keep on a TSQL. A window exists only while ShowProgress is set
 * and ProgressDepth is above 0, and SQLOkno returns it or nullptr. Storno goes through the hook
 * set by SetSqlCancelConfirmation, and ProgressTakeCancelled hands out a confirmed cancel once.
 * The last test cancels a real SqlOpen aimed at a closed port. It then opens, queries and closes
 * with the test server to show that every push is popped.
 */
#include "tests/db/db_test_support.h"

#include "app/progress/core_windows.h"
#include "app/progress/sql_progress_window.h"
#include "common/cp1250.h"
#include "db/mysql_binding.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

namespace {

// The window as the program has it: installed with the other windows of the core.
class SqlProgressTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        InstallCoreWindows();
    }
    void TearDown() override {
        // Clears the confirmation hook. The lambdas the tests install capture locals that end with
        // each test.
        SetSqlCancelConfirmation(nullptr);
        DbTest::TearDown();
    }
};

} // namespace

TEST_F(SqlProgressTest, MessagesStackAndTheWindowLivesWhileAnyIsPushed) {
    TSQL sql;
    // With ShowProgress off, the push is not counted, so it needs no matching pop.
    ProgressPush(sql, "skryto");
    EXPECT_EQ(SQLOkno(), nullptr); // ShowProgress off: nothing at all
    EXPECT_EQ(sql.ProgressDepth, 0);

    QWidget main;
    main.show();
    sql.ShowProgress = true;
    ProgressPush(sql, std::string("první"_cz));
    ASSERT_NE(SQLOkno(), nullptr);
    EXPECT_TRUE(SQLOkno()->isVisible());
    EXPECT_EQ(SQLOkno()->size(), QSize(292, 73));
    // The other windows are disabled while the window shows. They are enabled again when the last
    // message is popped.
    EXPECT_FALSE(main.isEnabled()); // the program's other windows take no input meanwhile
    ProgressPush(sql, std::string("druhá"_cz));
    EXPECT_EQ(SQLOkno()->Caption(), std::string("druhá"_cz));
    ProgressSetText(sql, std::string("jiná"_cz));
    EXPECT_EQ(SQLOkno()->Caption(), std::string("jiná"_cz));
    // A pop brings back the caption under it. ProgressSetText replaced only the top entry, so
    // "první" is still below.
    ProgressPop(sql);
    EXPECT_EQ(SQLOkno()->Caption(), std::string("první"_cz));
    EXPECT_EQ(sql.ProgressDepth, 1);
    ProgressPop(sql);
    EXPECT_EQ(SQLOkno(), nullptr);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(sql.ProgressDepth, 0);
}

// The panel is the window colour less a tenth, the tenth rounded halves to even: 24.5 to 24,
// 2.5 to 2, 1.5 to 2.
TEST_F(SqlProgressTest, PanelIsATenthDarkerRoundedHalvesToEven) {
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Window, QColor(245, 25, 15));
    QApplication::setPalette(palette);
    {
        // The inner scope destroys the window before the palette is restored, so later tests see
        // the saved palette.
        const TSQLOkno window;
        EXPECT_EQ(window.Panel1->palette().color(QPalette::Window), QColor(221, 23, 13));
    }
    QApplication::setPalette(saved);
}

TEST_F(SqlProgressTest, LevelsAbove100ShowButAreNotStored) {
    TSQL sql;
    sql.ShowProgress = true;
    // The depth counts all 102 pushes, and each needs a pop. Captions above level 100 are shown
    // but not kept, so popping back to level 101 shows an empty caption.
    for (int level = 1; level <= 102; ++level) ProgressPush(sql, "m" + std::to_string(level));
    ASSERT_NE(SQLOkno(), nullptr);
    EXPECT_EQ(SQLOkno()->Caption(), "m102");
    ProgressPop(sql);
    EXPECT_EQ(SQLOkno()->Caption(), ""); // level 101 was never stored
    ProgressPop(sql);
    EXPECT_EQ(SQLOkno()->Caption(), "m100");
    while (sql.ProgressDepth > 0) ProgressPop(sql);
    EXPECT_EQ(SQLOkno(), nullptr);
}

TEST_F(SqlProgressTest, CancelButtonAsksBeforeCancelling) {
    TSQL sql;
    sql.ShowProgress = true;
    ShowCancelButton(sql); // depth 0: no window, nothing happens
    EXPECT_EQ(SQLOkno(), nullptr);
    ProgressPush(sql, std::string("Hledá se SQL server..."_cz));
    ShowCancelButton(sql);
    TSQLOkno* window = SQLOkno();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->height(), 120);
    EXPECT_TRUE(window->BitBtn_Storno->isVisible());
    // The button is 75x25 at x 195, and its bottom sits 15 above the window's bottom edge: 120 -
    // 25 - 15 = 80.
    EXPECT_EQ(window->BitBtn_Storno->geometry(), QRect(195, 120 - 25 - 15, 75, 25));

    std::vector<std::string> asked;
    // The first pass declines, so nothing is taken. The second confirms, which sets one flag; the
    // first ProgressTakeCancelled returns it and clears it.
    for (const bool answer : {false, true}) {
        SetSqlCancelConfirmation([&](const std::string& question) {
            asked.push_back(question);
            return answer;
        });
        window->BitBtn_Storno->click();
        EXPECT_EQ(ProgressTakeCancelled(sql), answer);
        EXPECT_FALSE(ProgressTakeCancelled(sql)); // taken once
    }
    EXPECT_EQ(asked,
              std::vector<std::string>(2, std::string("Chcete opravdu operaci přerušit ?"_cz)));
    ProgressPop(sql);
}

TEST(SqlProgress, PointerOnTheButtonsEdgeIsOutside) {
    const QRect button(100, 50, 75, 25);
    struct Case {
        QPoint point;
        bool inside;
    };
    // Strictly inside means left < x < left+width and top < y < top+height. (174,74) passes
    // because 174 < 175 and 74 < 75. x of 100 or 175, or y of 50 or 75, fails.
    const Case cases[] = {{{101, 51}, true},  {{174, 74}, true},  {{100, 60}, false},
                          {{175, 60}, false}, {{120, 50}, false}, {{120, 75}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(SqlStrictlyInside(button, c.point), c.inside)
            << c.point.x() << "," << c.point.y();
}

TEST_F(SqlProgressTest, ConfirmedCancelEndsTheOpenWith1000) {
    const TestServer& s = Server();
    ASSERT_TRUE(s.ok);
    SetLocalServerPlaces(PlacesWithExecutable(WriteScript(dir, "mariadbd", "exit 0")));
    // Each connect attempt fails on this port, so SqlOpen goes on retrying with the window shown.
    // That gives Storno time to be pressed.
    const int closed = ClosedPort();
    // The user presses Storno as soon as it shows, while the layer waits for the server (the
    // window handles events during every attempt).
    QTimer storno;
    // A 0-interval timer fires on every turn of the event loop. Because the window handles events
    // during each attempt, it runs inside SqlOpen and clicks as soon as the button is visible.
    // Stopping it keeps it to a single click.
    QObject::connect(&storno, &QTimer::timeout, [&] {
        if (SQLOkno() && SQLOkno()->BitBtn_Storno->isVisible()) {
            storno.stop();
            SQLOkno()->BitBtn_Storno->click();
        }
    });
    auto pressStorno = [&] { storno.start(0); };
    struct Case {
        bool answer;
        int code, attempts;
        std::string error;
    };
    // Confirmed, the open returns 1000 after 2 connect calls. Declined, it runs all 4 attempts and
    // returns 4 with the client's connect error.
    const Case cases[] = {
        {true, 1000, 2, std::string("Uživatel stornoval..."_cz)},
        {false, 4, 4, "Can't connect to server on '127.0.0.1'"},
    };
    for (const Case& c : cases) {
        int questions = 0;
        std::string shown;
        bool waiting = false;
        SetSqlCancelConfirmation([&](const std::string&) {
            ++questions;
            // The caption and cursor are taken at the moment of the question. They show the first
            // attempt and the wait cursor that is on while connecting.
            shown = SQLOkno() ? SQLOkno()->Caption() : "";
            const QCursor* cursor = QGuiApplication::overrideCursor();
            waiting = cursor && cursor->shape() == Qt::WaitCursor;
            return c.answer;
        });
        TSQL sql;
        sql.ShowProgress = true;
        std::string error;
        pressStorno();
        // Only the difference counts, because the client's counter keeps going across cases.
        const int before = MySqlClient().connectCalls;
        EXPECT_EQ(SqlOpen(sql, s.host, s.user, error, closed, s.database, s.password), c.code);
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
        EXPECT_EQ(MySqlClient().connectCalls - before, c.attempts);
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(shown, std::string("Otevírá se databáze \""_cz) + s.database +
                             "\"... (connect: 1. pokus)");
        EXPECT_TRUE(waiting); // the wait cursor while connecting, gone afterwards
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(sql.ProgressDepth, 0); // every message pushed was popped
        EXPECT_EQ(SQLOkno(), nullptr);
    }

    // The window shows the steps of a successful open, and goes.
    TSQL sql;
    sql.ShowProgress = true;
    std::string error;
    EXPECT_EQ(SqlOpen(sql, s.host, s.user, error, s.port, s.database, s.password), 0) << error;
    EXPECT_EQ(SqlQuery(sql, "SELECT 1"), 0);
    EXPECT_EQ(SqlClose(sql), 0);
    EXPECT_EQ(sql.ProgressDepth, 0);
    EXPECT_EQ(SQLOkno(), nullptr);
}
