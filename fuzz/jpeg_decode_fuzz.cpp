// A product picture as the leaflet site sends it: its size from the header, and the whole picture.

#include "fuzz/fuzz_support.h"

#include "common/jpeg.h"
#include "common/pixlar.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Folder folder;
    const std::filesystem::path file = folder.Write("obrazek.jpg", fuzz::Bytes(data, size));
    // Starting at -1 makes any size left unset by a successful read fail the later comparison with
    // the bitmap.
    int width = -1;
    int height = -1;
    const int sizeCode = ReadJpegSize(file, width, height);
    // Reading the header gives only 0 or 2, and PictureSize must return the same code for the same
    // file.
    fuzz::Check(sizeCode == 0 || sizeCode == 2);
    const PictureSizeResult pictureSize = PictureSize(file);
    fuzz::Check(pictureSize.code == sizeCode);

    QImage bitmap;
    const int loadCode = LoadJpegToBitmap(file, bitmap);
    fuzz::Check(loadCode == 0 || loadCode == 2 || loadCode == 3);
    // A decoded picture implies a readable header whose size it matches, and its format must be
    // RGB32. Any failed load must leave the bitmap null.
    if (loadCode == 0) {
        fuzz::Check(sizeCode == 0 && bitmap.width() == width && bitmap.height() == height);
        fuzz::Check(bitmap.format() == QImage::Format_RGB32);
    } else {
        fuzz::Check(bitmap.isNull());
    }
    return 0;
}
