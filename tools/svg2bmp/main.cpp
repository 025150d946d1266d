// svg2bmp SOURCE.svg TARGET.bmp WIDTH HEIGHT: draws the SVG picture over white into a 24-bit
// Windows bitmap of the given size (the print pictures of the journey kind).

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: svg2bmp SOURCE.svg TARGET.bmp WIDTH HEIGHT\n");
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
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, true);
        renderer.render(&painter, QRectF(0, 0, width, height));
    }
    if (!picture.save(QString::fromLocal8Bit(argv[2]), "BMP")) {
        std::fprintf(stderr, "svg2bmp: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
