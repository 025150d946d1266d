// A product picture cropped to its content and resized into a box, as the leaflet kind prepares
// it. The head's two bytes are the box's width and height.

#include "fuzz/fuzz_support.h"

#include "common/crop.h"
#include "common/jpeg.h"
#include "common/pixlar.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [head, picture] = fuzz::SplitHead(fuzz::Bytes(data, size));
    // The head's first two bytes, modulo 130, give a box of 0 to 129 on each side, so byte 200
    // gives 70. Without head bytes the box is 40 × 30, and a zero side is possible.
    const int boxWidth = head.size() > 0 ? static_cast<unsigned char>(head[0]) % 130 : 40;
    const int boxHeight = head.size() > 1 ? static_cast<unsigned char>(head[1]) % 130 : 30;
    const fuzz::Folder folder;
    const std::filesystem::path source = folder.Write("zdroj.jpg", picture);

    const int autoCode = AutoCropJpegFile(source, folder.path() / "orez.jpg");
    const int cropCode = CropJpegFile(source, folder.path() / "orez2.jpg", 0xF0F0F0);
    // The automatic crop and the crop against the given colour must return the same code unless
    // either returns 10 or more.
    fuzz::Check(autoCode == cropCode || autoCode >= 10 || cropCode >= 10);

    const int resizeCode =
        Pixlar_ZmenaRozmeru(source, folder.path() / "maly.jpg", boxWidth, boxHeight, 0);
    // Codes run from 0 to 4. After a success the written picture must be at least 1 × 1 and fit
    // the box, so a box with a zero side must never succeed.
    fuzz::Check(resizeCode >= 0 && resizeCode <= 4);
    if (resizeCode == 0) {
        int width = 0;
        int height = 0;
        fuzz::Check(Pixlar_Rozmery(folder.path() / "maly.jpg", width, height) == 0);
        fuzz::Check(width >= 1 && width <= boxWidth && height >= 1 && height <= boxHeight);
    }

    QImage bitmap;
    if (LoadJpegToBitmap(source, bitmap) == 0) {
        QImage cropped = bitmap;
        // Cropping a copy to its content, using the colour of its bottom-left corner, must succeed
        // and never grow the picture.
        fuzz::Check(CropToContent(cropped, BottomLeftColour(bitmap)) == 0);
        fuzz::Check(cropped.width() <= bitmap.width() && cropped.height() <= bitmap.height());
    }
    return 0;
}
