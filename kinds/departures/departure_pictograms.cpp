/*
 * Each pictogram is drawn from its SVG once, on first request, into a function-local static, and
 * later calls return a reference to that same picture. A call to VehiclePictogram draws all three
 * vehicle pictures on its first call, whichever kind it is asked for.
 */
#include "kinds/departures/departure_pictograms.h"

#include <QPainter>
#include <QString>

#include "common/svg_drawing.h"

namespace {

QImage Render(const QString& resource) {
    // A new QImage holds uninitialised pixels, so it is filled transparent before the SVG is
    // painted over it.
    QImage picture(kPictogramSize, kPictogramSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    RenderSvg(resource, painter, QRectF(0, 0, kPictogramSize, kPictogramSize));
    return picture;
}

} // namespace

const QImage& VehiclePictogram(VehicleKind kind) {
    static const QImage tram = Render(QStringLiteral(":/obr/tramvaj.svg"));
    static const QImage bus = Render(QStringLiteral(":/obr/autobus.svg"));
    static const QImage trolleybus = Render(QStringLiteral(":/obr/trolejbus.svg"));
    // Any kind other than Bus or Trolleybus gets the tram picture.
    switch (kind) {
    case VehicleKind::Bus:
        return bus;
    case VehicleKind::Trolleybus:
        return trolleybus;
    case VehicleKind::Tram:
        break;
    }
    return tram;
}

const QImage& BarrierFreePictogram() {
    static const QImage picture = Render(QStringLiteral(":/obr/bezbarier.svg"));
    return picture;
}
