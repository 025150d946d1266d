/*
 * Builds a size query and a box-fitting JPEG resize on the JPEG helpers. The resize checks that
 * the source exists, then checks the box and flags, loads the picture and lets FittedSize pick the
 * new size. It scales only when that size differs from the loaded one, then saves the result.
 * PictureSize and ResizePicture only forward to the two Pixlar functions.
 */
#include "common/pixlar.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <QImage>

#include "common/jpeg.h"

namespace {

// The size of a width × height picture fitted into the box with its aspect ratio kept.
QSize FittedSize(int width, int height, int boxWidth, int boxHeight) {
    // The smaller ratio makes the limiting side touch the box; e.g. 4000×3000 into 800×800 gives
    // min(0.2, 0.267) = 0.2, so 800×600.
    const double scale =
        std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
    // Clamping keeps each side at least 1 pixel and inside the box, even where rounding a very
    // thin picture would give 0.
    return QSize(std::clamp(static_cast<int>(std::lround(width * scale)), 1, boxWidth),
                 std::clamp(static_cast<int>(std::lround(height * scale)), 1, boxHeight));
}

} // namespace

int Pixlar_Rozmery(const std::filesystem::path& file, int& width, int& height) {
    return ReadJpegSize(file, width, height);
}

int Pixlar_ZmenaRozmeru(const std::filesystem::path& source, const std::filesystem::path& target,
                        int width, int height, int flags) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec)) return 1;
    // The source's existence is checked first, so a missing file gives 1 even when the box is also
    // invalid.
    if (width < 1 || height < 1 || flags != 0) return 3;
    QImage picture;
    if (LoadJpegToBitmap(source, picture) != 0) return 2;
    const QSize size = FittedSize(picture.width(), picture.height(), width, height);
    // An equal size skips scaling, and the loaded picture is saved again as it is.
    const QImage scaled = size == picture.size() ? picture
                                                 : picture.scaled(size, Qt::IgnoreAspectRatio,
                                                                  Qt::SmoothTransformation);
    if (scaled.isNull()) return 2;
    return SaveBitmapAsJpeg(scaled, target) == 0 ? 0 : 4;
}

PictureSizeResult PictureSize(const std::filesystem::path& file) {
    PictureSizeResult result;
    result.code = Pixlar_Rozmery(file, result.width, result.height);
    return result;
}

int ResizePicture(const std::filesystem::path& source, const std::filesystem::path& target, int a,
                  int b, int c) {
    return Pixlar_ZmenaRozmeru(source, target, a, b, c);
}
