// The printer in the shared module: the printer the user chooses in the print dialog, or a PDF
// file, and a painter on it for the caller's page.

#include "kinds/journeys/print/print_module.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

int Print(QWidget* parent, int dpi, const char* pdfFile, HlPrintDraw draw, void* context) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(dpi);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (pdfFile && *pdfFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromUtf8(pdfFile));
    } else {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) return HL_PRINT_CANCELLED;
    }
    QPainter painter;
    if (!painter.begin(&printer)) return HL_PRINT_FAILED;
    draw(painter, printer.pageLayout().paintRectPixels(printer.resolution()), printer.resolution(),
         context);
    return painter.end() ? HL_PRINT_PRINTED : HL_PRINT_FAILED;
}

} // namespace

extern "C" Q_DECL_EXPORT const HlPrintModule* hl_print_module() {
    static const HlPrintModule module{kPrintModuleVersion, Print};
    return &module;
}
