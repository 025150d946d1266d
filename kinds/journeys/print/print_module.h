#pragma once
// The printer: Qt Print Support, built into its own shared module (libhl_print.so beside the
// executable, made from this folder) so that the program loads it only when the user prints. This
// is the whole interface between the module and print_journey.cpp: one table of plain functions,
// found by the exported name kPrintModuleSymbol. The module makes the printer and the painter; the
// caller draws the page.

class QPainter;
class QRect;
class QWidget;

// Raised whenever the table changes, so that a module of another build is refused.
constexpr int kPrintModuleVersion = 1;
constexpr const char* kPrintModuleSymbol = "hl_print_module";

extern "C" {

// Results of print: the page went to the printer (or the PDF file), the user cancelled the print
// dialog, the print job could not start or finish.
enum { HL_PRINT_PRINTED = 0, HL_PRINT_CANCELLED = 1, HL_PRINT_FAILED = 2 };

// Draws one page with the painter; `page` is the printable area in printer pixels (the painter's
// origin is its top-left corner) at `dpi` pixels per inch.
typedef void (*HlPrintDraw)(QPainter& painter, const QRect& page, int dpi, void* context);

struct HlPrintModule {
    int version; // kPrintModuleVersion
    // A printer for A4 paper at `dpi` pixels per inch: with `pdfFile` (UTF-8) the PDF file,
    // otherwise the one the user chooses in the print dialog over `parent`. Then one page drawn
    // by `draw`. One of the results above.
    int (*print)(QWidget* parent, int dpi, const char* pdfFile, HlPrintDraw draw, void* context);
};

// Exported by the module under kPrintModuleSymbol.
typedef const HlPrintModule* (*HlPrintModuleEntry)(void);

} // extern "C"
