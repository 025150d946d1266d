/*
 * Shows the progress of an FTP transfer either in a window of its own or on a caller's gauge and
 * label, both behind the TFTP_Prubeh calls Start, Progress and Stop. Byte counts become gauge
 * steps through a divisor that GaugeDivisor chooses in Start and each Progress applies. While the
 * own window shows, it filters the whole application's input so that only it can be used. It
 * records Storno or Esc in a flag, which the transfer reads through Zruseno. TFTP_CiziUkazatel
 * instead remembers its widgets' visibility at Start and restores it at Stop.
 */
#include "app/progress/ftp_okno.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <climits>
#include <cmath>

#include "common/cp1250.h"

namespace {

constexpr int kHeight = 95; // the status, the gauge and "Storno" under it

} // namespace

int GaugeDivisor(std::int64_t total) {
    // E.g. for 5,000,000,000 bytes, 5e9 / INT_MAX is 2, plus 1 gives 3, and 5e9 / 3 =
    // 1,666,666,666 fits. Totals up to INT_MAX, and negative ones, are divided by 1.
    return total > INT_MAX ? static_cast<int>(total / INT_MAX + 1) : 1;
}

TFTP_Okno::TFTP_Okno()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFixedSize(240, kHeight);
    OknoPanel = new QFrame(this);
    OknoPanel->setGeometry(0, 0, 240, kHeight);
    // A raised outer and a lowered inner bevel, one pixel each.
    OknoPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    OknoPanel->setLineWidth(1);
    auto* inner = new QFrame(OknoPanel);
    // The inner frame sits one pixel inside the outer one so that both bevels show.
    inner->setGeometry(1, 1, 238, kHeight - 2);
    inner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    inner->setLineWidth(1);

    OknoPopisek = new QLabel(OknoPanel);
    OknoPopisek->setAttribute(Qt::WA_TranslucentBackground);
    OknoPopisek->move(8, 8);
    OknoPopisek->adjustSize();

    const QRect client = OknoPanel->contentsRect();
    // The gauge takes 90% of the panel's inner width and is centred in it. Its top is one text
    // line below twice the label's offset from the top.
    const int width = static_cast<int>(std::nearbyint(0.9 * client.width()));
    OknoUkazatel = new QProgressBar(OknoPanel);
    OknoUkazatel->setTextVisible(false);
    OknoUkazatel->setGeometry((client.width() - width) / 2 + client.left(),
                              2 * OknoPopisek->y() + fontMetrics().height(), width, 20);

    OknoStorno = new QPushButton(QStringLiteral("Storno"), OknoPanel);
    // Centred horizontally, with 80 of the 240 px on either side, and 32 px above the bottom edge.
    OknoStorno->setGeometry((240 - 80) / 2, kHeight - 32, 80, 24);
    // A click only sets the flag; the transfer itself polls Zruseno.
    QObject::connect(OknoStorno, &QPushButton::clicked, this, [this] { zruseno_ = true; });

    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - 240) / 2, area.y() + (area.height() - kHeight) / 2);
    }
}

bool TFTP_Okno::eventFilter(QObject* watched, QEvent* event) {
    // The transfer processes every event while this window shows: input meant for another window
    // is dropped, as it would be by a modal box.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride: {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        // Input meant for a widget of another window is swallowed. Input for this window, and
        // events on objects that are not widgets, pass on.
        return widget && widget->window() != this;
    }
    default:
        return false;
    }
}

void TFTP_Okno::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        zruseno_ = true;
    else
        QWidget::keyPressEvent(event);
}

void TFTP_Okno::Start(const std::string& text, std::int64_t velikost) {
    OknoPopisek->setText(ToQString(text));
    OknoPopisek->adjustSize();
    // The label is resized to the new text and centred across the panel, keeping its top.
    OknoPopisek->move((OknoPanel->width() - OknoPopisek->width()) / 2, OknoPopisek->y());
    divisor_ = GaugeDivisor(velikost);
    // A negative size gives an empty 0..0 range.
    OknoUkazatel->setRange(0, static_cast<int>(std::max<std::int64_t>(velikost, 0) / divisor_));
    OknoUkazatel->setValue(0);
    zruseno_ = false;
    // The filter goes on only when the window was hidden, so a Start while a transfer already
    // shows does not add it a second time; Stop takes it off.
    if (!isVisible()) qApp->installEventFilter(this);
    show();
    raise();
    activateWindow();
    // Painted at once rather than on a later pass of the event loop, since the transfer may keep
    // the loop from running.
    repaint();
}

void TFTP_Okno::Progress(std::int64_t bytes) {
    // Clamped, so a count beyond the announced size leaves the gauge full.
    OknoUkazatel->setValue(
        static_cast<int>(std::min<std::int64_t>(bytes / divisor_, OknoUkazatel->maximum())));
    OknoUkazatel->repaint();
}

void TFTP_Okno::Stop() {
    qApp->removeEventFilter(this);
    hide();
}

std::unique_ptr<TFTP_Prubeh> VyrobitFTPOkno() {
    // A console or other non-widget Qt application gets no window.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    return std::make_unique<TFTP_Okno>();
}

TFTP_CiziUkazatel::TFTP_CiziUkazatel(QProgressBar* ukazatel, QLabel* popisek)
    : Ukazatel(ukazatel), Popisek(popisek) {}

void TFTP_CiziUkazatel::Start(const std::string& text, std::int64_t velikost) {
    if (Ukazatel) {
        // Remembered before the widget is shown, so that Stop can restore the state the caller
        // had.
        BylUkazatelVidet = Ukazatel->isVisible();
        Delitel = GaugeDivisor(velikost);
        // Same scaling as the own window: Delitel bytes per gauge step.
        Ukazatel->setRange(0, static_cast<int>(std::max<std::int64_t>(velikost, 0) / Delitel));
        Ukazatel->setValue(0);
        Ukazatel->show();
        Ukazatel->repaint();
    }
    if (Popisek) {
        BylPopisekVidet = Popisek->isVisible();
        Popisek->setText(ToQString(text));
        Popisek->show();
        Popisek->repaint();
    }
}

void TFTP_CiziUkazatel::Progress(std::int64_t bytes) {
    if (Ukazatel)
        Ukazatel->setValue(
            static_cast<int>(std::min<std::int64_t>(bytes / Delitel, Ukazatel->maximum())));
}

void TFTP_CiziUkazatel::Stop() {
    if (Ukazatel) Ukazatel->setVisible(BylUkazatelVidet);
    if (Popisek) Popisek->setVisible(BylPopisekVidet);
}
