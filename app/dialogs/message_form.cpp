/*
 * Builds the Czech message box. The constructor creates every label, icon and button up front and
 * hides them. LayOut then sizes the label to the wrapped text (inside a scroll area when it is too
 * tall), shows and places the chosen buttons, and sizes and centres the window. A button click
 * ends exec with that button's result through done, except the help button, which calls the
 * handler set by SetMessageBoxHelpHandler and leaves the box open. Esc and the title bar's close
 * both go through cancel_, which LayOut chooses, and a timeout, when given, ends the box with its
 * own result.
 */
#include "app/dialogs/message_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <vector>

#include "app/dialogs/dialogs.h"
#include "app/dialogs/screen_place.h"
#include "common/cp1250.h"
#include "platform/screen.h"

namespace {

// Fixed pixel geometry: the icon at the top left, and the label to its right with its top level
// with the icon's.
constexpr int kIconLeft = 8;
constexpr int kIconTop = 16;
constexpr int kIconSize = 32;
constexpr int kLabelLeft = 56;
constexpr int kLabelTop = 16;
// Room left on the screen around a box of the greatest height: its title bar and the panels.
constexpr int kScreenReserve = 100;

// A button's caption and the value exec returns when it is clicked. The help button's mrNone is
// never returned, since that button does not end the box.
struct ButtonDef {
    std::string_view caption;
    int result;
};

// Buttons 1-8 take the bits 0-7 of the set, button 9 (help) the bit 10.
constexpr std::array<ButtonDef, TMessageForm::kButtonCount> kButtonDefs = {{
    {"&Ano", mrYes},
    {"&Ne", mrNo},
    {"&OK", mrOk},
    {"&Storno", mrCancel},
    {"Př&erušit"_cz, mrAbort},
    {"O&pakovat", mrRetry},
    {"&Ignorovat", mrIgnore},
    {"&Všechny"_cz, mrAll},
    {"&Nápověda"_cz, mrNone},
}};
// Index of the help button in kButtonDefs and Buttons.
constexpr int kHelpButton = 8;

// The set bit for a button index: indices 0 to 7 map to bits 0 to 7, and help maps to bit 10
// (mbHelp). Bits 8 and 9 therefore show no button.
constexpr unsigned ButtonBit(int index) {
    return index == kHelpButton ? 10u : static_cast<unsigned>(index);
}

// A function-local static, created on first use and shared by every box.
std::function<void(int)>& HelpHandler() {
    static std::function<void(int)> handler;
    return handler;
}

} // namespace

QString DialogText(std::string_view text) {
    QString s = ToQString(text);
    // CR LF is replaced first so that it becomes one break, not two, and then each lone CR.
    // Example: "a\r\nb\rc" becomes "a\nb\nc".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

void SetMessageBoxHelpHandler(std::function<void(int)> handler) {
    HelpHandler() = std::move(handler);
}

QString MessageTypeTitle(std::uint8_t type) {
    switch (type) {
    case mtWarning:
        return ToQString("Varování"_cz);
    case mtError:
        return ToQString("Chyba");
    case mtInformation:
        return ToQString("Hlasovnik");
    case mtConfirmation:
        return ToQString("Potvrzení"_cz);
    default:
        return QString();
    }
}

TMessageForm::TMessageForm(std::string_view text, std::uint8_t type, std::uint16_t buttons,
                           int helpContext, int timeoutSeconds, int timeoutResult, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      helpContext_(helpContext) {
    setObjectName(QStringLiteral("TMessageForm"));
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Image1 information, Image2 error, Image3 warning, Image4 confirmation.
    const std::array<QStyle::StandardPixmap, 4> icons = {
        QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxCritical,
        QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxQuestion};
    for (std::size_t i = 0; i < Images.size(); ++i) {
        Images[i] = new QLabel(this);
        // Object names Image1 … Image4, from index + 1.
        Images[i]->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        Images[i]->setPixmap(style()->standardIcon(icons[i]).pixmap(kIconSize, kIconSize));
        Images[i]->setGeometry(kIconLeft, kIconTop, kIconSize, kIconSize);
        Images[i]->hide();
    }
    // A type above mtConfirmation gets an empty title and no icon shown.
    setWindowTitle(MessageTypeTitle(type));
    switch (type) {
    case mtWarning:
        Images[2]->show();
        break;
    case mtError:
        Images[1]->show();
        break;
    case mtInformation:
        Images[0]->show();
        break;
    case mtConfirmation:
        Images[3]->show();
        break;
    default:
        break;
    }

    for (int i = 0; i < kButtonCount; ++i) {
        auto* b = new QPushButton(ToQString(kButtonDefs[i].caption), this);
        b->setObjectName(QStringLiteral("BitBtn%1").arg(i + 1));
        b->hide();
        const int result = kButtonDefs[i].result;
        if (i == kHelpButton) {
            // Not auto-default, so that focus on the help button does not make Enter press it.
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this] {
                if (HelpHandler()) HelpHandler()(helpContext_);
            });
        } else {
            connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        }
        Buttons[i] = b;
    }

    LayOut(DialogText(text), buttons);

    Timer_Cekani = new QTimer(this);
    Timer_Cekani->setObjectName(QStringLiteral("Timer_Cekani"));
    Timer_Cekani->setTimerType(Qt::PreciseTimer);
    if (timeoutSeconds > 0) {
        // Clamped so that seconds × 1000 fits an int. Anything larger waits INT_MAX / 1000
        // seconds, about 24 days.
        const int seconds = std::min(timeoutSeconds, INT_MAX / 1000);
        Timer_Cekani->setInterval(seconds * 1000);
        connect(Timer_Cekani, &QTimer::timeout, this, [this, timeoutResult] {
            // The timer repeats unless stopped, so it is stopped before done.
            Timer_Cekani->stop();
            done(timeoutResult);
        });
        Timer_Cekani->start();
    }
}

void TMessageForm::LayOut(const QString& text, std::uint16_t buttons) {
    const ScreenSize screen = CurrentScreenSize();

    // The label wraps the text within the screen width less the margins and takes the size of the
    // wrapped text (its longest line, its lines' height).
    const int maxWidth = std::max(1, screen.width - kIconLeft - kLabelLeft - 50);
    // Measured with the label's own font, the one that draws the text.
    const QFontMetrics fm(Label1->font());
    const QRect textRect =
        fm.boundingRect(QRect(0, 0, maxWidth, INT_MAX / 4),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs,
                        text.isEmpty() ? QStringLiteral(" ") : text);
    const int labelWidth = std::min(textRect.width(), maxWidth);
    const int labelHeight = textRect.height();
    Label1->setWordWrap(true);
    Label1->setText(text);
    Label1->setGeometry(kLabelLeft, kLabelTop, labelWidth, labelHeight);

    // A text taller than the screen leaves room for (a list of thousands of files) scrolls, so
    // the buttons below it stay on the screen.
    const int maxHeight =
        std::max(fm.height(), screen.height - kLabelTop - kButtonHeight - 40 - kScreenReserve);
    int areaWidth = labelWidth;
    int areaHeight = labelHeight;
    // The scroll area takes Label1 as its widget and is maxHeight tall. It is widened by the
    // vertical bar's width so that the wrapped text keeps its width.
    if (labelHeight > maxHeight) {
        Label1Scroll = new QScrollArea(this);
        Label1Scroll->setObjectName(QStringLiteral("Label1Scroll"));
        Label1Scroll->setFrameShape(QFrame::NoFrame);
        Label1Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Label1Scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Label1Scroll->setWidget(Label1);
        // The label keeps the whole text's height inside the area, which is what the area scrolls
        // over.
        Label1->resize(labelWidth, labelHeight);
        areaWidth = labelWidth + Label1Scroll->verticalScrollBar()->sizeHint().width();
        areaHeight = maxHeight;
        Label1Scroll->setGeometry(kLabelLeft, kLabelTop, areaWidth, areaHeight);
    }

    // The label area between the two margins, but never narrower than kMinClientWidth.
    int clientWidth = std::max(kLabelLeft + areaWidth + kIconLeft, kMinClientWidth);

    // Esc: "Storno" always; "Ne" when shown without "Storno"; "OK" when it is the only button.
    // Enter: "OK".
    std::vector<QPushButton*> shown;
    for (int i = 0; i < kButtonCount; ++i)
        if (buttons & (1u << ButtonBit(i))) shown.push_back(Buttons[i]);
    QPushButton* ok = Buttons[2];
    ok->setDefault(true);
    if (buttons & mbCancel)
        cancel_ = Buttons[3];
    else if (buttons & mbNo)
        cancel_ = Buttons[1];
    else if (buttons == mbOK)
        cancel_ = ok;

    const int k = static_cast<int>(shown.size());
    // Wide enough for every shown button with 4 pixels around each. Example: 3 buttons need 3 × 89
    // + 4 = 271.
    if (clientWidth < k * (kButtonWidth + 4) + 4) clientWidth = k * (kButtonWidth + 4) + 4;
    // Equal gaps. Example: width 271 with 3 buttons gives (271 − 255) / 4 = 4.
    const int gap = (clientWidth - k * kButtonWidth) / (k + 1);
    // Below the label area are 40 pixels for the button row, whose buttons end 10 pixels above the
    // bottom edge.
    const int clientHeight = kLabelTop + areaHeight + kButtonHeight + 40;
    for (int j = 0; j < k; ++j) {
        shown[j]->setGeometry(j * kButtonWidth + (j + 1) * gap, clientHeight - kButtonHeight - 10,
                              kButtonWidth, kButtonHeight);
        shown[j]->show();
    }
    setFixedSize(clientWidth, clientHeight);
    move(CentredOnScreen(clientWidth, clientHeight));

    // The keyboard starts on the default button, or on the first button shown.
    if (buttons & mbOK)
        ok->setFocus();
    else if (!shown.empty())
        shown.front()->setFocus();
}

void TMessageForm::keyPressEvent(QKeyEvent* event) {
    // A plain Esc is handled here and never reaches QDialog's own Esc handling, which would call
    // reject.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc answers only through a cancel button; a box without one stays open.
        if (cancel_) cancel_->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Called by the title bar's close. It answers like Esc, but a box without a cancel button still
// closes, with mrCancel.
void TMessageForm::reject() {
    // Closing the window by its title bar.
    if (cancel_)
        cancel_->click();
    else
        done(mrCancel);
}
