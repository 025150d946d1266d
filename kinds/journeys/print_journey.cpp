/*
 * Prints the connection under the row cursor through the separate print module, which is loaded
 * only when printing and owns the printer and the painter. PrintJourney checks the row, gets the
 * module's function table from Printer, and passes the module a PrintJob through the context
 * pointer; the captureless callback turns it back into the connection and calls PrintConnection to
 * lay out the page. SetJourneyPrintFile and SetPrintModule store process-wide paths that are read
 * on the next print: a non-empty PDF path skips the print dialog, and a module path replaces the
 * default file beside the executable.
 */
#include "kinds/journeys/print_journey.h"

#include <QImage>
#include <QPainter>

#include "app/dialogs/dialogs.h"
#include "app/main/kind_host.h"
#include "app/main/row_cursor.h"
#include "common/canvas.h"
#include "common/cp1250.h"
#include "common/drawing.h"
#include "common/paths.h"
#include "common/string_routines.h"
#include "kinds/journeys/journey_parts.h"
#include "kinds/journeys/journeys_reader.h"
#include "kinds/journeys/print/print_module.h"
#include "platform/dynamic_symbol.h"

namespace {

// Printer pixels per inch: the page's offsets below are in printer pixels.
constexpr int kPrinterDpi = 300;

constexpr const char* kPrintModuleName = "libhl_print.so";

std::filesystem::path& PrintFile() {
    static std::filesystem::path file;
    return file;
}

std::filesystem::path& ModuleOverride() {
    static std::filesystem::path module;
    return module;
}

// The module PrintModule() names, loaded on first use; until a load succeeds every print tries
// again (a failed try costs only a look at the file).
const HlPrintModule* Printer(std::string& error) {
    // The table is loaded again whenever the module path changes or no load has succeeded yet.
    // error is written only on a load attempt, so it stays empty while a cached table is returned.
    static std::filesystem::path loadedFrom;
    static const HlPrintModule* printer = nullptr;
    const std::filesystem::path module = PrintModule();
    if (!printer || module != loadedFrom) {
        printer = LoadPrintModule(module, &error);
        loadedFrom = module;
    }
    return printer;
}

// What the user is told when the printer module cannot be had (Windows-1250).
std::string ModuleMissingText(const std::filesystem::path& module, const std::string& error) {
    // The error_code overload of exists does not throw and returns false when the check itself
    // fails, so such a case gets the "missing library" message. Otherwise the loader's error
    // follows the base text after "\r".
    const std::string name = Utf8ToCp1250(module.filename().string());
    std::error_code ec;
    if (!std::filesystem::exists(module, ec))
        return std::string("Tisk není k dispozici: chybí knihovna "_cz) + name + ".";
    std::string text = std::string("Tisk není k dispozici: knihovnu "_cz) + name;
    text += " nelze načíst."_cz;
    if (!error.empty()) text += "\r" + Utf8ToCp1250(error);
    return text;
}

// The connection and the folder of its pictures, for the module's drawing callback.
struct PrintJob {
    // A reference only: the job lives on PrintJourney's stack, and the module calls the drawing
    // callback before print returns.
    const TDoprava_Spoj& spoj;
    std::filesystem::path programFolder;
};

struct PrintPictures {
    QImage train, bus, walk;
    const QImage* For(std::string_view prostredek) const {
        if (prostredek == "vlak") return &train;
        if (prostredek == "autobus") return &bus;
        if (prostredek == "přesun"_cz) return &walk;
        return nullptr;
    }
};

// A missing or unreadable file gives a null image, and PrintConnection then skips that picture.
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

void SetPrintModule(const std::filesystem::path& module) {
    ModuleOverride() = module;
}

std::filesystem::path PrintModule() {
    if (!ModuleOverride().empty()) return ModuleOverride();
    return ExecutableFolder() / kPrintModuleName;
}

const HlPrintModule* LoadPrintModule(const std::filesystem::path& module, std::string* error) {
    // Kept for the rest of the process: Qt's printing registers plugins and types as it loads.
    return LoadModuleTable<HlPrintModule>(module.c_str(), kPrintModuleSymbol, kPrintModuleVersion,
                                          error);
}

// All offsets are in printer pixels (300 per inch as PrintJourney calls it). The heading pairs the
// first and last stop in 18-point bold with a 48-point arrow between them, and rules are drawn
// under it and at 200. Each stop row sets its font back to 14 points because the information line
// below it uses 10-point italic. "@" joins the information lines with " / " on one line. Example
// row: if "A" is 60 high and the information 40, y moves from 208 to 308, the rule goes at 312 and
// the next row starts at 320. The summary line uses the last italic font.
bool PrintConnection(QPainter& painter, const QRect& page, int dpi, const TDoprava_Spoj& spoj,
                     const std::filesystem::path& programFolder) {
    if (spoj.Zastavky.empty()) return false;
    const std::filesystem::path obr = programFolder / "obr";
    const PrintPictures pictures{LoadPicture(obr / "vlak_velky.bmp"),
                                 LoadPicture(obr / "autobus_velky.bmp"),
                                 LoadPicture(obr / "presun_velky.bmp")};
    Canvas c(painter, page.size(), dpi);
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
    return true;
}

void PrintJourney(KindHost& host, const TDoprava& journeys) {
    // A negative cursor index becomes a huge size_t and is rejected by the size check like any
    // index past the end.
    const std::size_t index = static_cast<std::size_t>(RowCursor.CurrentIndex());
    if (index >= journeys.Spoje.size() || journeys.Spoje[index].Zastavky.empty()) return;
    std::string error;
    const HlPrintModule* printer = Printer(error);
    if (!printer) {
        MessageBoxCZ(ModuleMissingText(PrintModule(), error), mtError, mbOK);
        return;
    }
    PrintJob job{journeys.Spoje[index], host.ProgramFolder()};
    const std::string pdf = PrintFile().string();
    const int result = printer->print(
        host.DialogParent(), kPrinterDpi, pdf.empty() ? nullptr : pdf.c_str(),
        [](QPainter& painter, const QRect& page, int dpi, void* context) {
            const auto& job = *static_cast<const PrintJob*>(context);
            PrintConnection(painter, page, dpi, job.spoj, job.programFolder);
        },
        &job);
    // A cancelled dialog ends without a message; only a print job that could not start or finish
    // is reported.
    if (result == HL_PRINT_FAILED) MessageBoxCZ("Tisk se nezdařil."_cz, mtError, mbOK);
}
