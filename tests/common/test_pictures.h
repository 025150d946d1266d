#pragma once
// Small pictures for the drawing tests and what the tests read back from them.

#include <QImage>
#include <QRect>

// A width × height RGB32 picture in one colour (white unless told).
inline QImage Filled(int width, int height, QRgb colour = qRgb(255, 255, 255)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Bounding box of every pixel that is not white; empty when all are.
inline QRect Ink(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
}
