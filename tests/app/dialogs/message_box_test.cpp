/*
 * Tests MessageBoxCZ and TMessageForm on a screen that the fixture fixes at 1280×1024. It covers
 * answers given by key, button, help and timeout; the Czech captions, titles and icons of each
 * type; and the box's geometry for one button, three buttons, wide, wrapped and scrolling texts. A
 * modal box is answered by a callback set up with WhenModalOpen before the call that opens it.
 * TearDown clears the screen size and the help handler so that they do not carry into later tests.
 */
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/dialogs/dialogs.h"
#include "app/dialogs/message_form.h"
#include "common/cp1250.h"
#include "platform/screen.h"
#include "tests/support/window/modal.h"

namespace {

// Passed as the timeout result, so an expected kNobody means the box closed through its countdown
// rather than through a key or a button.
constexpr int kNobody = 99; // the answer of a box that nobody answered

class MessageBoxTest : public ::testing::Test {
protected:
    // A fixed screen gives the geometry tests known numbers: the centred position and the widest
    // label, 1280 − 8 − 56 − 50.
    void SetUp() override { SetScreenSize(ScreenSize{1280, 1024}); }
    void TearDown() override {
        SetScreenSize(std::nullopt);
        SetMessageBoxHelpHandler(nullptr);
    }
};

// Buttons holds every button the form has; only those not hidden are kept, in the order of
// Buttons, and the geometry test indexes them left to right.
std::vector<QPushButton*> ShownButtons(const TMessageForm& form) {
    std::vector<QPushButton*> shown;
    for (QPushButton* b : form.Buttons)
        if (!b->isHidden()) shown.push_back(b);
    return shown;
}

TEST_F(MessageBoxTest, UnansweredBoxReturnsTimeoutResultAfterItsSeconds) {
    QElapsedTimer clock;
    clock.start();
    // No callback answers this box, so it must close by its 5-second countdown; the upper bound of
    // 8000 ms leaves room for timer slack.
    EXPECT_EQ(MessageBoxCZ("Chcete pokračovat ?"_cz, mtInformation, mbYes | mbNo, 0, 5, mrNo),
              mrNo);
    EXPECT_GE(clock.elapsed(), 4900);
    EXPECT_LT(clock.elapsed(), 8000);
}

TEST_F(MessageBoxTest, KeysAnswerThroughDefaultAndCancelButtons) {
    struct Case {
        std::uint16_t buttons;
        Qt::Key key;
        int expected;
    };
    // Escape answers through the cancel button: "Storno" when it is there, else "Ne", else a lone
    // OK. Without any of these, Escape is ignored and the 1-second timeout gives kNobody.
    const Case cases[] = {
        {mbOK, Qt::Key_Escape, mrOk},         // OK alone is also the cancel button
        {mbOK, Qt::Key_Return, mrOk},         // OK is the default button
        {mbYes | mbNo, Qt::Key_Escape, mrNo}, // "Ne" cancels when there is no "Storno"
        {mbYes | mbNo | mbCancel, Qt::Key_Escape, mrCancel}, // "Storno" always cancels
        {mbOK | mbCancel, Qt::Key_Return, mrOk},
        {mbOK | mbCancel, Qt::Key_Escape, mrCancel},
        {mbYes, Qt::Key_Escape, kNobody}, // no cancel button: Esc is ignored
        {mbAbort | mbRetry | mbIgnore, Qt::Key_Escape, kNobody},
    };
    for (const Case& c : cases) {
        WhenModalOpen([&c](QWidget* box) { TypeKey(box, c.key); });
        EXPECT_EQ(MessageBoxCZ("Text", mtInformation, c.buttons, 0, 1, kNobody), c.expected)
            << "buttons " << c.buttons << ", key " << c.key;
    }
}

TEST_F(MessageBoxTest, ButtonsAnswerTheirResultsAndHelpKeepsTheBoxOpen) {
    const std::uint16_t all = mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbIgnore | mbAll;
    // BitBtn1 to BitBtn8 are clicked one per round and must give these results in the same order.
    const int results[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll};
    for (int i = 0; i < 8; ++i) {
        WhenModalOpen([i](QWidget* box) {
            box->findChild<QPushButton*>(QStringLiteral("BitBtn%1").arg(i + 1))->click();
        });
        EXPECT_EQ(MessageBoxCZ("Text", mtWarning, all, 0, 5, kNobody), results[i]);
    }

    int helpAsked = 0;
    // The handler records the help context passed to MessageBoxCZ, here 42.
    SetMessageBoxHelpHandler([&helpAsked](int context) { helpAsked = context; });
    bool stillOpen = false;
    WhenModalOpen([&stillOpen](QWidget* box) {
        box->findChild<QPushButton*>(QStringLiteral("BitBtn9"))->click();
        // 50 ms after Help the box must still be visible, so help did not answer it; BitBtn3, the
        // OK button, then answers mrOk.
        QTimer::singleShot(50, box, [box, &stillOpen] {
            stillOpen = box->isVisible();
            box->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
        });
    });
    EXPECT_EQ(MessageBoxCZ("Text", mtInformation, mbOK | mbHelp, 42, 5, kNobody), mrOk);
    EXPECT_EQ(helpAsked, 42);
    EXPECT_TRUE(stillOpen);
}

TEST_F(MessageBoxTest, CaptionsTitlesAndIcons) {
    // The mask 0x04FF shows all nine buttons, as the loop checks, with captions in the order of
    // Buttons.
    TMessageForm form("Text", mtInformation, 0x04FF, 0, 0, 0);
    const char* captions[] = {"&Ano",      "&Ne",        "&OK",      "&Storno",  "Př&erušit",
                              "O&pakovat", "&Ignorovat", "&Všechny", "&Nápověda"};
    for (int i = 0; i < TMessageForm::kButtonCount; ++i) {
        EXPECT_EQ(form.Buttons[i]->text(), QString::fromUtf8(captions[i]));
        EXPECT_FALSE(form.Buttons[i]->isHidden());
    }

    struct Case {
        std::uint8_t type;
        const char* title;
        int image; // index of the visible icon, -1 none
    };
    // Types 0 to 3 each have a title and exactly one visible icon of the four; type 4 and any
    // larger type, such as 200, show no icon and an empty title. All four icons keep the same
    // geometry whether shown or not.
    const Case cases[] = {{0, "Varování", 2},  {1, "Chyba", 1}, {2, "Hlasovnik", 0},
                          {3, "Potvrzení", 3}, {4, "", -1},     {200, "", -1}};
    for (const Case& c : cases) {
        TMessageForm typed("Text", c.type, mbOK, 0, 0, 0);
        EXPECT_EQ(typed.windowTitle(), QString::fromUtf8(c.title));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(!typed.Images[i]->isHidden(), i == c.image)
                << "type " << int(c.type) << " image " << i;
            EXPECT_EQ(typed.Images[i]->geometry(), QRect(8, 16, 32, 32));
        }
    }
}

TEST_F(MessageBoxTest, OneButtonIsCentredInTheMinimalBox) {
    TMessageForm form("Ahoj", mtInformation, mbOK, 0, 0, 0);
    // One button gives the minimal width, 155 = 35 + 85 + 35, with OK centred 35 pixels above the
    // bottom edge.
    EXPECT_EQ(form.width(), 155);
    const QRect ok = ShownButtons(form).at(0)->geometry();
    EXPECT_EQ(ok, QRect(35, form.height() - 35, 85, 25));
    // right() is left + width − 1 = 119, so 155 − 119 − 1 = 35, the same as the left gap.
    EXPECT_EQ(ok.left(), form.width() - ok.right() - 1); // equal gaps on both sides
}

TEST_F(MessageBoxTest, GeometryOfLabelButtonsAndWindow) {
    TMessageForm form("Ano nebo ne?", mtConfirmation, mbYes | mbNo | mbCancel, 0, 0, 0);
    form.grab().save(HL_SCREENSHOT_DIR "/message_box_three_buttons.png");
    const QRect label = form.Label1->geometry();
    EXPECT_EQ(label.topLeft(), QPoint(56, 16));
    // Three buttons need 3 × (85 + 4) + 4 = 271; the gap is (271 − 255) / 4 = 4.
    EXPECT_EQ(form.width(), 271);
    // The height leaves 30 pixels between the label and the buttons (at height − 35) and 10 below
    // the 25-pixel buttons.
    EXPECT_EQ(form.height(), 16 + label.height() + 25 + 40);
    const auto shown = ShownButtons(form);
    ASSERT_EQ(shown.size(), 3u);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(shown[j]->geometry(), QRect(j * 85 + (j + 1) * 4, form.height() - 35, 85, 25));
    // Centred on the fixed screen: x = (1280 − 271) / 2 = 504 by integer division.
    EXPECT_EQ(form.pos(), QPoint((1280 - 271) / 2, (1024 - form.height()) / 2));

    // A text wider than the buttons sets the width: label left + label width + 8.
    const std::string wide(60, 'W');
    TMessageForm wideForm(wide, mtInformation, mbOK, 0, 0, 0);
    EXPECT_EQ(wideForm.width(), 56 + wideForm.Label1->width() + 8);
    EXPECT_GT(wideForm.width(), 155);
    // The lone OK button stays centred in the wider window.
    EXPECT_EQ(ShownButtons(wideForm).at(0)->x(), (wideForm.width() - 85) / 2);
}

TEST_F(MessageBoxTest, LongTextWrapsWithinTheScreenAndTheBoxGrows) {
    TMessageForm oneLine("Krátký text"_cz, mtInformation, mbOK, 0, 0, 0);
    std::string longText;
    for (int i = 0; i < 120; ++i) longText += "slovo" + std::to_string(i) + " ";
    TMessageForm wrapped(longText, mtInformation, mbOK, 0, 0, 0);
    wrapped.grab().save(HL_SCREENSHOT_DIR "/message_box_long.png");

    // 1166 pixels: the screen width less the label's left 56, its right margin 8 and 50 kept free
    // at the edges.
    const int maxLabel = 1280 - 8 - 56 - 50;
    EXPECT_LE(wrapped.Label1->width(), maxLabel);
    // More than three quarters of the limit, so the lines are filled close to the width rather
    // than broken early.
    EXPECT_GT(wrapped.Label1->width(), maxLabel * 3 / 4); // the lines fill the width
    EXPECT_LE(wrapped.width(), 1280 - 50);
    EXPECT_GE(wrapped.Label1->height(), 3 * oneLine.Label1->height());
    // 65 is the 25 + 40 below the label, the same as in the three-button box.
    EXPECT_EQ(wrapped.height(), 16 + wrapped.Label1->height() + 65);
    EXPECT_GT(wrapped.height(), oneLine.height());

    // A CR starts a new line.
    TMessageForm twoLines("Vaše rozlišení\r\rje malé"_cz, mtError, mbOK, 0, 0, 0);
    // Each CR becomes a newline in the label; two CRs leave an empty line, so the label is at
    // least three lines high.
    EXPECT_EQ(twoLines.Label1->text(), QString::fromUtf8("Vaše rozlišení\n\nje malé"));
    EXPECT_GE(twoLines.Label1->height(), 3 * oneLine.Label1->height());
}

TEST_F(MessageBoxTest, TextTallerThanTheScreenScrollsAndTheButtonsStayOnIt) {
    // The update's question with 3 000 files: the list scrolls, "Ano" and "Ne" stay in view.
    std::string files;
    // 3000 lines, each ended by a CR, far taller than the screen.
    for (int i = 0; i < 3000; ++i) files += "soubor" + std::to_string(i) + ".dat\r";
    TMessageForm form("Chcete aktualizovat?\r" + files, mtInformation, mbYes | mbNo, 0, 0, 0);
    form.grab().save(HL_SCREENSHOT_DIR "/message_box_scrolls.png");
    // The scroll area exists only for a text too tall for the screen, and the label then sits in
    // its viewport.
    ASSERT_NE(form.Label1Scroll, nullptr);
    EXPECT_EQ(form.Label1->parentWidget(), form.Label1Scroll->viewport());
    // The trailing CR is kept as a newline and the last file is there, so the text is not cut.
    EXPECT_TRUE(form.Label1->text().endsWith(QStringLiteral("soubor2999.dat\n")));
    // At most 924 pixels high and not above the top, so the whole box stays on the screen.
    EXPECT_LE(form.height(), 1024 - 100);
    EXPECT_GE(form.y(), 0);
    EXPECT_EQ(form.Label1Scroll->geometry().topLeft(), QPoint(56, 16));
    const auto shown = ShownButtons(form);
    ASSERT_EQ(shown.size(), 2u);
    for (const QPushButton* b : shown) {
        // The buttons sit below the scroll area and inside the window.
        EXPECT_GE(b->y(), form.Label1Scroll->geometry().bottom());
        EXPECT_LE(b->geometry().bottom(), form.height());
    }
    // The list can be scrolled to its end.
    QScrollBar* bar = form.Label1Scroll->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    // A short text does not scroll.
    TMessageForm shortForm("Chcete aktualizovat?\rsoubor.dat", mtInformation, mbYes | mbNo, 0, 0,
                           0);
    // A short text gets no scroll area, so Label1Scroll stays null.
    EXPECT_EQ(shortForm.Label1Scroll, nullptr);
    // Answered through the visible button.
    WhenModalOpen([](QWidget* box) { static_cast<TMessageForm*>(box)->Buttons[0]->click(); });
    EXPECT_EQ(
        MessageBoxCZ("Chcete aktualizovat?\r" + files, mtInformation, mbYes | mbNo, 0, 5, kNobody),
        mrYes);
}

TEST_F(MessageBoxTest, CountdownOnlyWithPositiveSeconds) {
    TMessageForm timed("Text", mtInformation, mbOK, 0, 10, mrOk);
    EXPECT_TRUE(timed.Timer_Cekani->isActive());
    // The interval is the seconds given times 1000; zero or negative seconds leave the timer
    // stopped.
    EXPECT_EQ(timed.Timer_Cekani->interval(), 10000);
    for (int seconds : {0, -3}) {
        TMessageForm untimed("Text", mtInformation, mbOK, 0, seconds, mrOk);
        EXPECT_FALSE(untimed.Timer_Cekani->isActive());
    }
}

} // namespace
