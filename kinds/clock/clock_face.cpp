#include "kinds/clock/clock_face.h"

#include <QResource>

#include <mutex>
#include <thread>
#include <utility>

#include <png.h>

namespace {

// The face being read on a thread of its own, until it is taken.
struct Prepared {
    std::mutex mutex;
    std::thread thread;
    QImage face; // written by the thread, read once it has been joined
    ~Prepared() {
        if (thread.joinable()) thread.join();
    }
};

Prepared& Preparation() {
    static Prepared prepared;
    return prepared;
}

} // namespace

void PrepareClockFace() {
    Prepared& p = Preparation();
    std::lock_guard lock(p.mutex);
    if (!p.thread.joinable()) p.thread = std::thread([&p] { p.face = ClockFace(); });
}

QImage TakeClockFace() {
    Prepared& p = Preparation();
    std::lock_guard lock(p.mutex);
    if (!p.thread.joinable()) return ClockFace();
    p.thread.join();
    return std::exchange(p.face, QImage());
}

QImage ClockFace() {
    // Read with libpng itself (which Qt's picture reading loads anyway), not through Qt's
    // picture reader, which would load every picture format plugin for a first picture.
    const QResource resource(QStringLiteral(":/obr/hodiny.png"));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, resource.data(),
                                          static_cast<png_size_t>(resource.size())))
        return {};
    if (png.width != kClockSize || png.height != kClockSize) {
        png_image_free(&png);
        return {};
    }
    // RGB32 holds 0xffRRGGBB words: B, G, R, 255 in memory on this byte order.
    png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage face(kClockSize, kClockSize, QImage::Format_RGB32);
    if (face.isNull() ||
        !png_image_finish_read(&png, nullptr, face.bits(),
                               static_cast<png_int_32>(face.bytesPerLine()), nullptr)) {
        png_image_free(&png);
        return {};
    }
    return face;
}
