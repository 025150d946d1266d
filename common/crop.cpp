/*
 * Finds the smallest rectangle around the pixels that differ from a background colour and cuts a
 * picture down to it, either in memory or from one JPEG file to another. CropFile runs loading,
 * cropping and saving in that order and adds 10, 20 or 30 to the failing step's code, so callers
 * can tell the steps apart. ContentRect scans 32-bit rows through BackgroundTest, which compares
 * each channel with the background's in one direction, chosen by how light the background is.
 */
#include "common/crop.h"

#include <optional>
#include <system_error>

#include <QCoreApplication>

#include "common/drawing.h"
#include "common/jpeg.h"

namespace {

// Tells background pixels from content, straight on the 32-bit pixel values.
class BackgroundTest {
public:
    // The colour is read with red in the lowest byte, green in the next and blue in the one above.
    explicit BackgroundTest(TColor background)
        : light_(IsLightColour(background)), red_(static_cast<int>(background & 0xFF)),
          green_(static_cast<int>((background >> 8) & 0xFF)),
          blue_(static_cast<int>((background >> 16) & 0xFF)) {}

    // For a light background (240, 240, 240), the pixel (250, 245, 240) is background and (250,
    // 239, 255) is content because its green is lower; alpha is never looked at.
    bool operator()(QRgb p) const {
        if (light_) return qRed(p) >= red_ && qGreen(p) >= green_ && qBlue(p) >= blue_;
        return qRed(p) <= red_ && qGreen(p) <= green_ && qBlue(p) <= blue_;
    }

private:
    bool light_;
    int red_, green_, blue_;
};

const QRgb* Row(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// The smallest rectangle holding every non-background pixel; empty when there is none.
QRect ContentRect(const QImage& image, const BackgroundTest& isBackground) {
    const int width = image.width(), height = image.height();
    const auto rowHasContent = [&](int y) {
        const QRgb* row = Row(image, y);
        for (int x = 0; x < width; ++x)
            if (!isBackground(row[x])) return true;
        return false;
    };
    int top = 0;
    while (top < height && !rowHasContent(top)) ++top;
    if (top == height) return {};
    int bottom = height - 1;
    while (bottom > top && !rowHasContent(bottom)) --bottom;
    // Columns: each row between top and bottom can only move the edges outwards.
    int left = width - 1, right = 0;
    for (int y = top; y <= bottom; ++y) {
        const QRgb* row = Row(image, y);
        // Since left starts at width - 1 and right at 0, each row is scanned only outside the
        // edges found so far.
        for (int x = 0; x < left; ++x)
            if (!isBackground(row[x])) {
                left = x;
                break;
            }
        for (int x = width - 1; x > right; --x)
            if (!isBackground(row[x])) {
                right = x;
                break;
            }
    }
    if (left > right) std::swap(left, right); // a single content column
    // QRect built from two points includes both corners, so its width is right - left + 1.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

int CropFile(const std::filesystem::path& source, const std::filesystem::path& target,
             std::optional<TColor> background) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec)) return 1;
    QImage bitmap;
    if (const int code = LoadJpegToBitmap(source, bitmap); code != 0) return 10 + code;
    // The background is worked out only after the load, and value_or evaluates BottomLeftColour
    // even when a colour was given.
    if (const int code = CropToContent(bitmap, background.value_or(BottomLeftColour(bitmap)));
        code != 0)
        return 20 + code;
    if (const int code = SaveBitmapAsJpeg(bitmap, target); code != 0) return 30 + code;
    return 0;
}

} // namespace

TColor BottomLeftColour(const QImage& bitmap) {
    if (bitmap.isNull()) return 0;
    return FromQRgb(bitmap.pixel(0, bitmap.height() - 1));
}

int CropToContent(QImage& bitmap, TColor background) {
    if (bitmap.isNull()) return 1;
    // Only RGB32 and ARGB32 are read in place; any other format is first converted to RGB32,
    // because Row reads every pixel as a 32-bit QRgb.
    const bool direct =
        bitmap.format() == QImage::Format_RGB32 || bitmap.format() == QImage::Format_ARGB32;
    const QImage working = direct ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32);
    if (working.isNull()) return 2;
    const QRect content = ContentRect(working, BackgroundTest(background));
    // Background only, or content reaching every edge: nothing to cut.
    if (content.isEmpty() || content == working.rect()) return 0;
    QImage cropped = working.copy(content);
    if (cropped.isNull()) return 3;
    bitmap = std::move(cropped);
    // Pending events other than user input are handled once, and only when an application object
    // exists.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return 0;
}

int CropJpegFile(const std::filesystem::path& source, const std::filesystem::path& target,
                 TColor background) {
    return CropFile(source, target, background);
}

int AutoCropJpegFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    return CropFile(source, target, std::nullopt);
}
