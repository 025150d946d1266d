#include "kinds/journeys/print_journey.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "app/main/kind_host.h"
#include "app/main/row_cursor.h"
#include "common/canvas.h"
#include "common/cp1250.h"
#include "common/drawing.h"
#include "common/string_routines.h"
#include "kinds/journeys/journey_parts.h"
#include "kinds/journeys/journeys_reader.h"

namespace {

// Printer pixels per inch: the page's offsets below are in printer pixels.
constexpr int kPrinterDpi = 300;

std::filesystem::path& PrintFile() {
    static std::filesystem::path file;
    return file;
}

struct PrintPictures {
    QImage train, bus, walk;
    const QImage* For(std::string_view prostredek) const {
        if (prostredek == "vlak") return &train;
        if (prostredek == "autobus") return &bus;
        if (prostredek == "přesun"_cz) return &walk;
        return nullptr;
    }
};

QImage LoadPicture(const std::filesystem::path& file) {
    return QImage(QString::fromStdString(file.string()));
}

void Line(Canvas& c, int x1, int y, int x2) {
    c.pen = {clBlack, 1, true};
    c.MoveTo(x1, y);
    c.LineTo(x2, y);
}

} // namespace

void SetJourneyPrintFile(const std::filesystem::path& pdf) {
    PrintFile() = pdf;
}

bool PrintConnection(QPrinter& printer, const TDoprava_Spoj& spoj,
                     const std::filesystem::path& programFolder) {
    if (spoj.Zastavky.empty()) return false;
    const std::filesystem::path obr = programFolder / "obr";
    const PrintPictures pictures{LoadPicture(obr / "vlak_velky.bmp"),
                                 LoadPicture(obr / "autobus_velky.bmp"),
                                 LoadPicture(obr / "presun_velky.bmp")};
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    Canvas c(painter, page.size(), printer.resolution());
    const int pw = page.width();
    const std::vector<TDoprava_Stanice>& stops = spoj.Zastavky;

    c.font = CanvasFont{};
    c.font.name = "Arial";
    c.font.size = 18;
    c.font.color = clBlack;
    c.font.style = fsBold;
    DrawText(c, 0, 0, 0, stops.front().Nazev, haLeft, vaTop);
    const QSize first = TextExtent(c, stops.front().Nazev);
    DrawText(c, first.width() + 150, 0, 0, stops.back().Nazev, haLeft, vaTop);
    Line(c, 0, first.height() + 25, pw);
    c.font.size = 48;
    DrawArrow(c, first.width() + 94, -80, haCenter);
    Line(c, 0, 200, pw);

    int y = 208;
    for (const TDoprava_Stanice& stop : stops) {
        c.font.size = 14;
        c.font.style = 0;
        DrawText(c, 0, y, 0, stop.Nazev, haLeft, vaTop);
        DrawText(c, pw - 300, y, 0, stop.Prijezd, haRight, vaTop);
        DrawText(c, pw - 100, y, 0, stop.Odjezd, haRight, vaTop);
        if (const QImage* picture = pictures.For(stop.Prostredek); picture && !picture->isNull())
            c.Draw(pw - picture->width(), y, *picture);
        const int a = TextExtent(c, "A").height();
        c.font.size = 10;
        c.font.style = fsItalic;
        const std::string info = ReplaceAll(stop.Info, "@", " / ");
        DrawText(c, pw, y + a, 0, info, haRight, vaTop);
        y += a + TextExtent(c, info).height();
        Line(c, 0, y + 4, pw);
        y += 12;
    }
    DrawText(c, pw / 2, y, 0, spoj.Doba + ", " + spoj.Vzdalenost + ", " + spoj.Cena, haCenter,
             vaTop);
    return painter.end();
}

void PrintJourney(KindHost& host, const TDoprava& journeys) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(kPrinterDpi);
    if (PrintFile().empty()) {
        QPrintDialog dialog(&printer, host.DialogParent());
        if (dialog.exec() != QDialog::Accepted) return;
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(PrintFile().string()));
    }
    const std::size_t index = static_cast<std::size_t>(RowCursor.CurrentIndex());
    if (index >= journeys.Spoje.size()) return;
    PrintConnection(printer, journeys.Spoje[index], host.ProgramFolder());
}
