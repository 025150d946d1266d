// Printing a connection through the printer module of the build: the page as PDF holds the stop
// names, their times, the notes and the summary line; the print pictures the build draws into the
// program folder are real pictures.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>

#include "common/cp1250.h"
#include "kinds/journeys/journeys_reader.h"
#include "kinds/journeys/print/print_module.h"
#include "kinds/journeys/print_journey.h"
#include "tests/support/temp_dir.h"

namespace {

// The text of a PDF as pdftotext reads it (UTF-8).
std::string PdfText(const std::filesystem::path& pdf) {
    QProcess process;
    process.start(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    if (!process.waitForFinished(20000)) return {};
    return process.readAllStandardOutput().toStdString();
}

TDoprava FixtureJourneys() {
    TDoprava journeys;
    ReadJourneysPage(journeys,
                     Utf8ToCp1250(ReadBytes(TestDataDir() / "kinds" / "journeys" / "fixtures" /
                                            "journeys" / "brno_blansko.html")));
    return journeys;
}

TEST(PrintJourney, PdfHoldsStopsTimesNotesAndSummary) {
    const TDoprava journeys = FixtureJourneys();
    ASSERT_GE(journeys.Spoje.size(), 3u);
    const HlPrintModule* printer = LoadPrintModule(HL_PRINT_MODULE);
    ASSERT_NE(printer, nullptr);
    const TempDir dir;
    const std::filesystem::path pdf = dir / "spoj.pdf";
    struct Job {
        const TDoprava_Spoj& spoj;
        QRect page;
        int dpi = 0;
        bool drawn = false;
    } job{journeys.Spoje[2], {}, 0, false};
    ASSERT_EQ(printer->print(
                  nullptr, 300, pdf.c_str(),
                  [](QPainter& painter, const QRect& page, int dpi, void* context) {
                      auto& job = *static_cast<Job*>(context);
                      job.page = page;
                      job.dpi = dpi;
                      job.drawn = PrintConnection(painter, page, dpi, job.spoj, HL_PROGRAM_DIR);
                  },
                  &job),
              HL_PRINT_PRINTED);
    EXPECT_TRUE(job.drawn);
    // An A4 page (2480 × 3508 at 300 pixels per inch; Letter would be 2550 × 3300) less the
    // printer's narrow margins.
    EXPECT_EQ(job.dpi, 300);
    EXPECT_NEAR(job.page.width(), 2480, 150);
    EXPECT_NEAR(job.page.height(), 3508, 150);

    // A copy beside the screenshots for people to look at.
    std::filesystem::copy_file(pdf, std::filesystem::path(HL_SCREENSHOT_DIR) / "journeys_print.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string text = PdfText(pdf);
    for (const char* expected :
         {"Brno hl.n.", "Adamov", "Adamov, nám.", "Blansko, nádr.", "15:20", "15:35", "15:36",
          "15:40", "15:45", "16:05", "R 925 Svratka / kolej 1 / >> přestup v Adamově", "300 m",
          "45 min, 26 km, 64 Kč"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST(PrintJourney, ConnectionWithoutStopsDrawsNothing) {
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    EXPECT_FALSE(PrintConnection(painter, page.rect(), 300, TDoprava_Spoj{}, HL_PROGRAM_DIR));
    painter.end();
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            ASSERT_EQ(page.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST(PrintJourney, BuildDrawsThePrintPictures) {
    for (const char* name : {"vlak_velky.bmp", "autobus_velky.bmp", "presun_velky.bmp"}) {
        const QImage picture(QString::fromStdString(
            (std::filesystem::path(HL_PROGRAM_DIR) / "obr" / name).string()));
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_EQ(picture.size(), QSize(90, 60)) << name;
        // Something is drawn on the white.
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != qRgb(255, 255, 255)) ++drawn;
        EXPECT_GT(drawn, 300) << name;
    }
}

} // namespace
