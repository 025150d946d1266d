#include "common/svg_drawing.h"

#include "common/canvas.h"

#include <QPainter>
#include <gtest/gtest.h>

#include "tests/common/test_pictures.h"
#include "tests/support/temp_dir.h"

namespace {

// Puts the build's module back however a test ends.
struct BuildModule {
    BuildModule() = default;
    BuildModule(const BuildModule&) = delete;
    BuildModule& operator=(const BuildModule&) = delete;
    ~BuildModule() { SetSvgModule(HL_SVG_MODULE); }
};

} // namespace

// A picture is drawn only when it is a valid SVG and the module loads; otherwise the picture is
// left as it was and the drawing reports it. The module may be chosen again after a failed load.
TEST(SvgDrawing, OnlyAValidPictureWithTheModuleIsDrawn) {
    const BuildModule restore;
    TempDir dir;
    const auto box = dir.write("box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" )"
                                          R"(height="20"><rect width="30" height="20" )"
                                          R"(fill="#0000ff"/></svg>)");
    const std::filesystem::path module = HL_SVG_MODULE;
    const struct {
        const char* name;
        std::filesystem::path module, file;
        bool drawn;
    } cases[] = {
        {"no module", dir / "libhl_svg.so", box, false},
        {"not a module", dir.write("libhl_svg.so", "ELF"), box, false},
        {"valid", module, box, true},
        {"not SVG", module, dir.write("bad.svg", "<svg"), false},
        {"missing file", module, dir / "missing.svg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSvgModule(c.module);
        const QString file = QString::fromStdString(c.file.string());
        const QRect drawn = c.drawn ? QRect(5, 10, 30, 20) : QRect();

        QImage image = Filled(40, 40);
        {
            QPainter painter(&image);
            EXPECT_EQ(RenderSvg(file, painter, QRectF(5, 10, 30, 20)), c.drawn);
        }
        EXPECT_EQ(Ink(image), drawn);
        EXPECT_EQ(SvgDefaultSize(file), c.drawn ? QSize(30, 20) : QSize());

        QImage onCanvas = Filled(40, 40);
        Canvas canvas(onCanvas);
        EXPECT_EQ(canvas.DrawSvg(5, 10, 35, 30, c.file), c.drawn);
        EXPECT_EQ(Ink(onCanvas), drawn);
        if (c.drawn) {
            EXPECT_EQ(onCanvas.pixel(20, 20), qRgb(0, 0, 255));
        }
    }
}
