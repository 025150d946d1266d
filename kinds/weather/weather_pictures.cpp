/*
 * Renders each SVG resource once, on first use, into a fixed-size transparent premultiplied ARGB
 * image held in a function-local static, so the returned references stay valid for the program's
 * run.
 */
#include "kinds/weather/weather_pictures.h"

#include <array>

#include <QPainter>
#include <QString>

#include "common/svg_drawing.h"

namespace {

QImage Render(const QString& resource, int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    RenderSvg(resource, painter, QRectF(0, 0, width, height));
    return picture;
}

} // namespace

const QImage& ThermometerPicture() {
    static const QImage picture =
        Render(QStringLiteral(":/obr/teplomer.svg"), kThermometerWidth, kThermometerHeight);
    return picture;
}

const QImage& CloudinessPicture(int eighths) {
    // All nine cover pictures are rendered together on the first call, whatever number it asks
    // for.
    static const std::array<QImage, 9> pictures = [] {
        std::array<QImage, 9> all;
        for (int n = 0; n < 9; ++n)
            all[n] = Render(QStringLiteral(":/obr/oblacnost_%1.svg").arg(n), kCloudinessSize,
                            kCloudinessSize);
        return all;
    }();
    static const QImage none;
    return eighths >= 0 && eighths <= 8 ? pictures[eighths] : none;
}
