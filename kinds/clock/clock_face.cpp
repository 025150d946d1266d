#include "kinds/clock/clock_face.h"

#include "platform/program_data.h"

extern "C" const uchar hl_clock_face_pixels[];
extern "C" const uchar hl_clock_face_pixels_end[];

namespace {

constexpr int kFaceBytesPerLine = kClockSize * 4;
constexpr std::size_t kFaceBytes = std::size_t{kFaceBytesPerLine} * kClockSize;

void UnmapFace(void* pixels) {
    UnmapProgramData(pixels, kFaceBytes);
}

} // namespace

QImage ClockFace() {
    if (static_cast<std::size_t>(hl_clock_face_pixels_end - hl_clock_face_pixels) != kFaceBytes)
        return {};
    // Mapped, the face costs no copy: only the pixels the hands cover are copied when drawn on.
    if (void* pixels = MapProgramData(hl_clock_face_pixels, kFaceBytes))
        return QImage(static_cast<uchar*>(pixels), kClockSize, kClockSize, kFaceBytesPerLine,
                      QImage::Format_RGB32, UnmapFace, pixels);
    return QImage(hl_clock_face_pixels, kClockSize, kClockSize, kFaceBytesPerLine,
                  QImage::Format_RGB32)
        .copy();
}
