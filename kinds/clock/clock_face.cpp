#include "kinds/clock/clock_face.h"

#include <QResource>

QImage ClockFace() {
    // Stored uncompressed, so that the pixels are the resource's own bytes in the program.
    const QResource resource(QStringLiteral(":/obr/hodiny.rgb32"));
    constexpr qint64 kBytes = qint64(kClockSize) * kClockSize * 4;
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != kBytes)
        return {};
    return QImage(resource.data(), kClockSize, kClockSize, kClockSize * 4, QImage::Format_RGB32);
}
