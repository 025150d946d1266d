#include "app/dialogs/about_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "app/dialogs/dialogs.h"
#include "app/dialogs/program_notice.h"
#include "app/dialogs/screen_place.h"
#include "app/dialogs/see_through.h"
#include "common/drawing.h"

TForm_About::TForm_About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(kClientWidth, kClientHeight, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("TForm_About"));
    setWindowTitle(QStringLiteral("Hlasovnik"));
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture_.fill(Qt::white);
    move(CentredOnScreen(kClientWidth, kClientHeight));
}

void TForm_About::FormActivate() {
    Canvas canvas(picture_);
    canvas.Clear(clWhite);
    DrawPanel(canvas, kClientWidth / 2, kClientHeight / 2, kClientWidth - 40, kClientHeight - 40);
    canvas.font = CanvasFont{"Arial", 16, fsBold, 0xAA0000};
    DrawText(canvas, kClientWidth / 2, kClientHeight / 2, 0, kProgramNotice, haCenter, vaCenter);
    // Only what is not white shows, as on the main window.
    setMask(SeeThroughShape(picture_));
    update();
}

void TForm_About::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first showing counts as the first activation: without a window manager no activation
    // may ever come.
    if (firstActivation_) {
        firstActivation_ = false;
        FormActivate();
        activateWindow();
    }
}

void TForm_About::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void TForm_About::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm_About::mouseReleaseEvent(QMouseEvent* event) {
    // A click anywhere on the window closes it, as Esc does: the window has no border and no
    // button to close it by.
    event->accept();
    close();
}

void ShowAbout() {
    QPointer<TForm_About> form = new TForm_About(QApplication::activeWindow());
    form->exec();
    delete form.data();
}
