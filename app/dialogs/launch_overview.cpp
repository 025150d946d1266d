/*
 * Builds and shows the modal launch-parameter overview: a sunken frame holding a label whose
 * pixmap is drawn once, in the constructor, from picture_. The picture lists a heading, one line
 * per keyword, a free-text line and the program notice. A single-shot timer is started on each
 * showing and accepts the dialog after kCloseMs. ShowLaunchOverview parents the window to the
 * active window, runs it and deletes it afterwards.
 */
#include "app/dialogs/launch_overview.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "app/dialogs/dialogs.h"
#include "app/dialogs/program_notice.h"
#include "app/dialogs/screen_place.h"
#include "common/cp1250.h"
#include "common/drawing.h"

TForm_Prehled_Parametru_Spusteni::TForm_Prehled_Parametru_Spusteni(
    std::vector<std::string> keywords, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      keywords_(std::move(keywords)) {
    setObjectName(QStringLiteral("TForm_Prehled_Parametru_Spusteni"));
    setWindowTitle(ToQString("Přehled parametrů spuštění"_cz));
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Panel_Prehled = new QFrame(this);
    Panel_Prehled->setObjectName(QStringLiteral("Panel_Prehled"));
    Panel_Prehled->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel_Prehled->setLineWidth(2);
    Panel_Prehled->setGeometry(0, 0, kClientWidth, kClientHeight);

    // The label sits inside the frame's bevel so that the frame's lines stay visible. With a line
    // width of 2 the picture is 416 × 306.
    const int bevel = Panel_Prehled->lineWidth();
    Image_Prehled = new QLabel(Panel_Prehled);
    Image_Prehled->setObjectName(QStringLiteral("Image_Prehled"));
    Image_Prehled->setGeometry(bevel, bevel, kClientWidth - 2 * bevel, kClientHeight - 2 * bevel);
    // picture_ must have the label's size before Draw paints into it.
    picture_ = QImage(Image_Prehled->size(), QImage::Format_RGB32);
    Draw();
    // The pixmap is converted once here, so later changes to picture_ do not reach the label.
    Image_Prehled->setPixmap(QPixmap::fromImage(picture_));

    Timer_Konec = new QTimer(this);
    Timer_Konec->setObjectName(QStringLiteral("Timer_Konec"));
    Timer_Konec->setSingleShot(true);
    Timer_Konec->setTimerType(Qt::PreciseTimer);
    Timer_Konec->setInterval(kCloseMs);
    connect(Timer_Konec, &QTimer::timeout, this, &QDialog::accept);

    move(CentredOnScreen(kClientWidth, kClientHeight));
}

void TForm_Prehled_Parametru_Spusteni::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Started on every showing, so the minute counts from when the window appears.
    Timer_Konec->start();
}

void TForm_Prehled_Parametru_Spusteni::Draw() {
    Canvas canvas(picture_);
    canvas.Clear(clWhite);

    canvas.font = CanvasFont{"Arial", 12, fsBold, 0xFF0000};
    DrawText(canvas, kClientWidth / 2, 20, 0, "Program musí být spuštěn s parametrem:"_cz, haCenter,
             vaTop);

    canvas.font.color = clBlack;
    // Keyword line i is drawn at y 50 + 25 × i, so the third keyword is at y 100.
    for (std::size_t i = 0; i < keywords_.size(); ++i)
        DrawText(canvas, 10, 25 * static_cast<int>(i) + 50, 0, std::string("• "_cz) + keywords_[i],
                 haLeft, vaTop);

    // Same size and black colour, italic added to set the free-text line apart from the keywords.
    canvas.font.style = fsBold | fsItalic;
    DrawText(canvas, 10, 250, 0, "• nějaký text"_cz, haLeft, vaTop);

    canvas.font = CanvasFont{"Arial", 10, 0, 0x808080};
    // The notice is centred on the picture's own width, with its bottom 4 pixels above the
    // picture's lower edge.
    DrawText(canvas, canvas.Width() / 2, canvas.Height() - 4, 0, kProgramNotice, haCenter,
             vaBottom);
}

void ShowLaunchOverview(std::vector<std::string> keywords) {
    // The QPointer is null if the form was deleted during exec, and deleting a null pointer does
    // nothing.
    QPointer<TForm_Prehled_Parametru_Spusteni> form =
        new TForm_Prehled_Parametru_Spusteni(std::move(keywords), QApplication::activeWindow());
    form->exec();
    delete form.data();
}
