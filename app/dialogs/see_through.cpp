/*
 * Turns a picture's non-white pixels into a window mask region.
 */
#include "app/dialogs/see_through.h"

#include <QBitmap>

QRegion SeeThroughShape(const QImage& picture) {
    QRegion shape(
        QBitmap::fromImage(picture.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor)));
    if (shape.isEmpty()) shape = QRegion(-1, -1, 1, 1);
    return shape;
}
