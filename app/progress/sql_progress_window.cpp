/*
 * Implements the database layer's progress view with one frameless window, created on the first
 * Show and deleted on Close. While the window exists, the program's other enabled top-level
 * windows are disabled, and Close enables them again. OfferCancel enlarges the window and shows
 * Storno. A click on Storno asks Confirmation and sets Cancelled, which the layer reads and clears
 * through TakeCancelled. The window and the disabled windows are all held by QPointer, so any of
 * them deleted elsewhere reads as null.
 */
#include "app/progress/sql_progress_window.h"

#include "app/dialogs/dialogs.h"
#include "common/cp1250.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace {

QPointer<TSQLOkno> window;
// The windows that Show disabled, kept for Close to enable again.
std::vector<QPointer<QWidget>> disabledWindows;

bool AskInMessageBox(const std::string& question) {
    return ConfirmCZ(question, mtWarning) == mrYes;
}

TSQLConfirm& Confirmation() {
    // A function-local static holding the current question function; SetSqlCancelConfirmation
    // replaces it.
    static TSQLConfirm confirm = AskInMessageBox;
    return confirm;
}

// c less a tenth of it, the tenth rounded to the nearest whole number, halves to the even one.
int Darken(int c) {
    // E.g. 240 gives 240 - 24 = 216; 125 has a tenth of 12.5, which rounds to 12, giving 113.
    return c - static_cast<int>(std::nearbyint(c * 10.0 / 100.0));
}

} // namespace

TSQLOkno::TSQLOkno(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle("SQL");
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);
    // Panel1 fills this fixed size; OfferCancel later grows both to 120 px high.
    setFixedSize(292, 73);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(3);
    Panel1->setGeometry(0, 0, width(), height());
    Panel1->setCursor(Qt::WaitCursor);
    Panel1->setAutoFillBackground(true);
    QPalette palette = Panel1->palette();
    const QColor c = palette.color(QPalette::Window);
    // The panel background is the style's window colour darkened by a tenth in each channel.
    palette.setColor(QPalette::Window,
                     QColor(Darken(c.red()), Darken(c.green()), Darken(c.blue())));
    Panel1->setPalette(palette);

    PanelCaption = new QLabel(Panel1);
    PanelCaption->setAlignment(Qt::AlignCenter);
    PanelCaption->setWordWrap(true);
    PanelCaption->setCursor(Qt::WaitCursor);
    auto* layout = new QVBoxLayout(Panel1);
    layout->addWidget(PanelCaption);

    auto label = [this](int x, int y) {
        auto* l = new QLabel(Panel1);
        l->move(x, y);
        l->setCursor(Qt::WaitCursor);
        l->hide();
        return l;
    };
    // Label0 to Label2 are created hidden and are cleared again at the end of the constructor.
    Label0 = label(240, 8);
    QFont bold = Label0->font();
    bold.setBold(true);
    Label0->setFont(bold);
    Label1 = label(16, 8);
    Label2 = label(16, 40);
    // Both gauges get the range 0..0, which a QProgressBar shows as busy rather than as a
    // percentage.
    for (QProgressBar** gauge : {&Gauge1, &Gauge2}) {
        *gauge = new QProgressBar(Panel1);
        (*gauge)->setRange(0, 0);
        (*gauge)->setCursor(Qt::WaitCursor);
        (*gauge)->hide();
    }
    Gauge1->setGeometry(56, 8, 100, 20);
    Gauge2->setGeometry(56, 40, 100, 20);

    BitBtn_Storno = new QPushButton(ToQString("&Storno"_cz), Panel1);
    BitBtn_Storno->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BitBtn_Storno->setGeometry(195, 32, 75, 25);
    // Mouse tracking makes the button receive MouseMove even with no mouse button pressed, and the
    // event filter depends on that.
    BitBtn_Storno->setMouseTracking(true);
    BitBtn_Storno->installEventFilter(this);
    BitBtn_Storno->hide();
    // The button stays hidden until OfferCancel, and its click goes through the confirmation
    // question.
    connect(BitBtn_Storno, &QPushButton::clicked, this, &TSQLOkno::BitBtn_StornoClick);

    Cancelled = false;
    Label0->clear();
    Label1->clear();
    Label2->clear();

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSQLOkno::SetCaption(const std::string& text) {
    PanelCaption->setText(ToQString(text));
}

std::string TSQLOkno::Caption() const {
    return FromQString(PanelCaption->text());
}

void TSQLOkno::BitBtn_StornoClick() {
    // Only a Yes sets the flag; a No leaves the operation running and Cancelled as it was.
    if (Confirmation()(std::string("Chcete opravdu operaci přerušit ?"_cz))) Cancelled = true;
}

bool TSQLOkno::eventFilter(QObject* watched, QEvent* event) {
    // While the layer waits for a server the click must still get through.
    if (watched == BitBtn_Storno && event->type() == QEvent::MouseMove)
        QCoreApplication::processEvents();
    // The move event still goes on to the button.
    return QWidget::eventFilter(watched, event);
}

TSQLOkno* SQLOkno() {
    return window.data();
}

void SetSqlCancelConfirmation(TSQLConfirm confirm) {
    // An empty function puts the message-box question back.
    Confirmation() = confirm ? std::move(confirm) : TSQLConfirm(AskInMessageBox);
}

bool SqlStrictlyInside(const QRect& rect, const QPoint& point) {
    // E.g. for a rect at x 10 with width 20, x 10 and x 30 are outside and 11 to 29 are inside.
    return point.x() > rect.x() && point.x() < rect.x() + rect.width() && point.y() > rect.y() &&
           point.y() < rect.y() + rect.height();
}

bool TSQLProgressWindow::Show(const std::string& message) {
    // Returning false tells the layer that no window is shown, as happens without a widget
    // application.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    // The first message creates the window; the program's other windows take no input meanwhile.
    if (!window) {
        // The windows are listed before the new window is made, so the new window is not among
        // those disabled.
        disabledWindows.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isEnabled() && w->isWindow()) disabledWindows.emplace_back(w);
        window = new TSQLOkno;
        for (auto& w : disabledWindows)
            if (w) w->setEnabled(false);
    }
    window->SetCaption(message);
    if (window->isHidden()) window->show();
    // Painted immediately because the layer may block the event loop during the step.
    window->repaint();
    return true;
}

void TSQLProgressWindow::SetCaption(const std::string& message) {
    if (window) window->SetCaption(message);
}

bool TSQLProgressWindow::Shown() const {
    return window && window->isVisible();
}

void TSQLProgressWindow::Close() {
    // Entries whose window was deleted meanwhile are null and are skipped.
    for (auto& w : disabledWindows)
        if (w) w->setEnabled(true);
    disabledWindows.clear();
    // Deleting through the QPointer makes it null, so a later Show starts a new window and
    // disables the other windows again.
    delete window.data();
}

void TSQLProgressWindow::OfferCancel() {
    if (!window) return;
    window->setFixedHeight(120);
    window->Panel1->setGeometry(0, 0, window->width(), window->height());
    window->BitBtn_Storno->show();
    // The button is placed 15 px above the panel's bottom: 120 - 25 - 15 = 80.
    window->BitBtn_Storno->move(window->BitBtn_Storno->x(),
                                window->Panel1->height() - window->BitBtn_Storno->height() - 15);
    window->repaint();
    const QRect button(window->BitBtn_Storno->mapToGlobal(QPoint(0, 0)),
                       window->BitBtn_Storno->size());
    // The pointer may already rest where the button has just appeared, and no move event would
    // report that.
    const bool over = SqlStrictlyInside(button, QCursor::pos());
    // When an override cursor is active, it becomes an arrow while the pointer is over the button
    // and the hourglass otherwise.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(over ? Qt::ArrowCursor : Qt::WaitCursor);
    // Events are processed at once, so a click on the button can arrive while the layer is still
    // busy.
    if (over) QCoreApplication::processEvents();
}

bool TSQLProgressWindow::TakeCancelled() {
    if (!window) return false;
    // Read and cleared together, so each confirmed cancel is reported once.
    const bool cancelled = window->Cancelled;
    window->Cancelled = false;
    return cancelled;
}
