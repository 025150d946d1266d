// The detail window of the list kinds, opened by the main window for the kind's current row.

#include "app/main/detail_window.h"

#include <QApplication>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>

#include <system_error>
#include <thread>

#include "app/main/form1.h"
#include "common/drawing.h"
#include "platform/keys.h"

TForm_Detail::TForm_Detail(TForm1& main, std::function<void(TForm_Detail&)> draw)
    : QDialog(&main, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), main_(main),
      draw_(std::move(draw)), image_(main.frameGeometry().size(), QImage::Format_RGB32),
      canvas_(image_) {
    setWindowTitle(QStringLiteral("Detail"));
    setModal(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    image_.fill(Qt::white);
    setFixedSize(image_.size());

    Memo_Detail = new QPlainTextEdit(this);
    Memo_Detail->setReadOnly(true);
    Memo_Detail->setFrameShape(QFrame::NoFrame);
    Memo_Detail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont memoFont(QStringLiteral("Arial"));
    memoFont.setPixelSize(24);
    memoFont.setBold(true);
    Memo_Detail->setFont(memoFont);
    Memo_Detail->setStyleSheet(QStringLiteral("background: #DCFFFF; color: #0000FF;"));
    Memo_Detail->hide();

    // The main window's menu with its shortcuts: Esc closes this window, Ctrl+P prints it.
    addActions(main.PopupMenu1()->actions());

    // Centred on the screen, as the main window is.
    move(main.geometry().center() - QPoint(width() / 2, height() / 2));
    Present();
}

void TForm_Detail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The keys and the menu's shortcuts belong to this window while it is open.
    activateWindow();
    if (FirstActivation) QTimer::singleShot(0, this, &TForm_Detail::FormActivate);
}

void TForm_Detail::FormActivate() {
    if (!FirstActivation) return;
    FirstActivation = false;
    const int w = image_.width();
    const int h = image_.height();
    DrawPanel(canvas_, w / 2, h / 2, w - 40, h - 40);
    main_.UpdateMenuItems();
    canvas_.font.name = "Arial";
    canvas_.font.size = 24;
    canvas_.font.color = 0xAA0000;
    canvas_.font.style = fsBold;
    if (draw_) draw_(*this);
    Present();
    if (Memo_Detail->isVisible()) Memo_Detail->setFocus();
}

void TForm_Detail::FormKeyDown(int key) {
    if (key == vkEscape) close();
}

void TForm_Detail::keyPressEvent(QKeyEvent* event) {
    const int key = VirtualKeyCode(*event);
    if (key == vkEscape) {
        event->accept();
        FormKeyDown(key);
        return;
    }
    FormKeyDown(key);
}

void TForm_Detail::contextMenuEvent(QContextMenuEvent* event) {
    main_.PopupMenu1()->popup(event->globalPos());
}

void TForm_Detail::Present() {
    QRegion shape(
        QBitmap::fromImage(image_.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor)));
    if (shape.isEmpty()) shape = QRegion(-1, -1, 1, 1);
    setMask(shape);
    if (isVisible()) repaint();
}

namespace {

// While the detail window waits for its work: Esc closes it, every other input waits.
class EscapeOnly : public QObject {
public:
    explicit EscapeOnly(std::function<void()> escape) : escape_(std::move(escape)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken as a plain key, so that no shortcut of the menu fires.
            event->accept();
            [[fallthrough]];
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && escape_) {
                auto escape = std::move(escape_);
                escape_ = nullptr;
                escape();
            }
            return true;
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

private:
    std::function<void()> escape_;
};

} // namespace

bool TForm_Detail::RunWhileOpen(const std::function<void(const std::atomic<bool>& stop)>& work) {
    std::atomic<bool> stop{false};
    QEventLoop wait;
    EscapeOnly filter([&] {
        stop = true;
        close();
        wait.quit();
    });
    qApp->installEventFilter(&filter);
    // The loop lives until the thread has ended: the thread's last word is queued to it.
    std::thread worker;
    try {
        worker = std::thread([&] {
            work(stop);
            QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        work(stop); // no thread to be had: the work runs here, as any download does
    }
    if (worker.joinable()) {
        wait.exec();
        worker.join();
    }
    qApp->removeEventFilter(&filter);
    return !stop && isVisible();
}

void TForm_Detail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void OpenDetailWindow(TForm1& main, const std::function<void(TForm_Detail&)>& draw) {
    TForm_Detail detail(main, draw);
    detail.FirstActivation = true;
    main.DetailWindow = &detail;
    detail.exec();
    main.DetailWindow = nullptr;
}
