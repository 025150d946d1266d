#include "kinds/clock/clock_face.h"

#include <QImageReader>

QImage ClockFace() {
    QImageReader reader(QStringLiteral(":/obr/hodiny.png"), "png");
    QImage face = reader.read();
    if (face.size() != QSize(kClockSize, kClockSize)) return {};
    return face.format() == QImage::Format_RGB32 ? face
                                                 : face.convertToFormat(QImage::Format_RGB32);
}
