// svg2bmp SOURCE.svg TARGET WIDTH HEIGHT: draws the SVG picture over white at the given size.
//   TARGET.bmp    a 24-bit Windows bitmap (the print pictures of the journey kind)
//   TARGET.rgb32  the pixels the program's canvas would hold, as they lie in its memory (Qt's
//                 RGB32 words, rows without padding), for a picture the program carries and shows
//                 without drawing or unpacking it at run time (the clock face)

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

namespace {

bool WriteRgb32(const QImage& picture, const QString& file) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    const qsizetype row = qsizetype{picture.width()} * 4;
    for (int y = 0; y < picture.height(); ++y)
        if (out.write(reinterpret_cast<const char*>(picture.constScanLine(y)), row) != row)
            return false;
    return out.commit();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: svg2bmp SOURCE.svg TARGET.bmp|TARGET.rgb32 WIDTH HEIGHT\n");
        return 2;
    }
    // No screen is needed to draw into a picture.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid() || width <= 0 || height <= 0) {
        std::fprintf(stderr, "svg2bmp: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString target = QString::fromLocal8Bit(argv[2]);
    const bool raw = target.endsWith(QStringLiteral(".rgb32"));
    QImage picture(width, height, raw ? QImage::Format_RGB32 : QImage::Format_RGB888);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, true);
        renderer.render(&painter, QRectF(0, 0, width, height));
    }
    if (raw ? !WriteRgb32(picture, target) : !picture.save(target, "BMP")) {
        std::fprintf(stderr, "svg2bmp: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
