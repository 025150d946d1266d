/*
 * Exercises cropping, JPEG loading and saving, and the Pixlar resize and size functions through
 * real files in a TempDir. WithSquare and Photo build test pictures, and Near compares pixels with
 * a tolerance because JPEG is lossy. The tests read back the program's own output as well as files
 * written by Qt. They also pin the numeric codes each function returns for missing, foreign,
 * cut-short and unwritable files, and check that failures leave the target bitmap untouched.
 */
#include "common/crop.h"
#include "common/jpeg.h"
#include "common/pixlar.h"

#include <cstdlib>

#include <QImageWriter>
#include <gtest/gtest.h>

#include "tests/common/busy_recorder.h"
#include "tests/common/test_pictures.h"
#include "tests/support/temp_dir.h"

namespace {

// QRect's right() and bottom() are inclusive, so the <= loops paint exactly width × height pixels
// of the square.
QImage WithSquare(int width, int height, QRgb background, QRect square, QRgb colour) {
    QImage image = Filled(width, height, background);
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x) image.setPixel(x, y, colour);
    return image;
}

// Every channel of a within `tolerance` of b's.
bool Near(QRgb a, QRgb b, int tolerance) {
    // Only red, green and blue are compared; alpha is ignored.
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A photo-like picture: smooth gradients with a few shapes.
QImage Photo(int width, int height) {
    // Red ramps along x, green along y and blue along the diagonal, each from 0 up to just below
    // 255. Example: in a 90-wide picture, x = 45 gives red 45 × 255 / 90 = 127.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) * 255 / (width + height)));
    return image;
}

} // namespace

// Each picture has a 12×9 square at (20, 10) and one stray pixel at (2, 2). CropToContent must
// return 0 and leave exactly the square, so the speck has to be taken as background.
TEST(CropToContent, CutsToTheContentOnLightAndDarkBackgrounds) {
    struct Case {
        const char* name;
        QRgb background;
        TColor given;
        QRgb content;
        QRgb speck; // a pixel on the background that must still count as background
    };
    // The given colour differs from the real background in the grey and dark cases. Each speck is,
    // channel by channel, no darker than the given colour on the light backgrounds and no lighter
    // on the dark one.
    const Case cases[] = {
        {"white", qRgb(255, 255, 255), 0xFFFFFF, qRgb(255, 0, 0), qRgb(255, 255, 255)},
        {"light grey", qRgb(0xE5, 0xE5, 0xE5), 0xDDDDDD, qRgb(200, 0, 0), qRgb(0xF0, 0xDD, 0xFF)},
        {"dark", qRgb(0x10, 0x10, 0x10), 0x202020, qRgb(255, 0, 0), qRgb(0x20, 0x00, 0x1F)},
    };
    for (const Case& c : cases) {
        QImage image = WithSquare(60, 40, c.background, QRect(20, 10, 12, 9), c.content);
        image.setPixel(2, 2, c.speck);
        EXPECT_EQ(CropToContent(image, c.given), 0) << c.name;
        ASSERT_EQ(image.size(), QSize(12, 9)) << c.name;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) ASSERT_EQ(image.pixel(x, y), c.content) << c.name;
    }
}

// A blank picture keeps its size. Content in two opposite corners keeps the full size. A single
// dot crops to 1×1. A null image returns 1.
TEST(CropToContent, LeavesFullOrEmptyPicturesAlone) {
    QImage blank = Filled(30, 20, qRgb(255, 255, 255));
    EXPECT_EQ(CropToContent(blank, 0xFFFFFF), 0);
    EXPECT_EQ(blank.size(), QSize(30, 20));

    QImage full = WithSquare(30, 20, qRgb(255, 255, 255), QRect(0, 0, 1, 1), qRgb(0, 0, 0));
    full.setPixel(29, 19, qRgb(0, 0, 0));
    EXPECT_EQ(CropToContent(full, 0xFFFFFF), 0);
    EXPECT_EQ(full.size(), QSize(30, 20));

    QImage single = WithSquare(30, 20, qRgb(255, 255, 255), QRect(7, 3, 1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(CropToContent(single, 0xFFFFFF), 0);
    EXPECT_EQ(single.size(), QSize(1, 1));

    QImage none;
    EXPECT_EQ(CropToContent(none, 0xFFFFFF), 1);
}

// Pixel (0, height − 1) comes back as a TColor with red in the low byte: qRgb(0x11, 0x22, 0x33)
// gives 0x332211. A null image gives 0.
TEST(CropToContent, BottomLeftColour) {
    QImage image = Filled(5, 4, qRgb(1, 2, 3));
    image.setPixel(0, 3, qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(BottomLeftColour(image), 0x332211u);
    EXPECT_EQ(BottomLeftColour(QImage()), 0u);
}

// Four 32×24 quadrants are indexed by (x / 32) + 2 × (y / 24); for example, (48, 36) gives 1 + 2 =
// 3, the grey. The samples sit at quadrant centres, away from the colour edges.
TEST(Jpeg, SaveAndLoadKeepSizeAndColours) {
    TempDir dir;
    QImage picture = Filled(64, 48, qRgb(255, 255, 255));
    const QRgb colours[] = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200),
                            qRgb(90, 90, 90)};
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) picture.setPixel(x, y, colours[(x / 32) + 2 * (y / 24)]);
    ASSERT_EQ(SaveBitmapAsJpeg(picture, dir / "a.jpg"), 0);

    QImage loaded;
    ASSERT_EQ(LoadJpegToBitmap(dir / "a.jpg", loaded), 0);
    EXPECT_EQ(loaded.size(), picture.size());
    EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
    for (const QPoint p : {QPoint(16, 12), QPoint(48, 12), QPoint(16, 36), QPoint(48, 36)})
        EXPECT_TRUE(Near(loaded.pixel(p), picture.pixel(p), 6)) << p.x() << "," << p.y();
    int width = 0, height = 0;
    EXPECT_EQ(ReadJpegSize(dir / "a.jpg", width, height), 0);
    EXPECT_EQ(QSize(width, height), QSize(64, 48));
}

// The grey file is saved by Qt as Grayscale8 and the progressive one by QImageWriter. Equal red
// and blue in the grey result show that grey is loaded as matching channels.
TEST(Jpeg, ReadsGreyAndProgressivePicturesOfOtherWriters) {
    TempDir dir;
    const QImage photo = Photo(90, 70);
    ASSERT_TRUE(photo.convertToFormat(QImage::Format_Grayscale8)
                    .save(QString::fromStdString((dir / "grey.jpg").string()), "JPEG", 95));
    QImageWriter writer(QString::fromStdString((dir / "progressive.jpg").string()), "jpeg");
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(photo));

    QImage grey, progressive;
    ASSERT_EQ(LoadJpegToBitmap(dir / "grey.jpg", grey), 0);
    ASSERT_EQ(LoadJpegToBitmap(dir / "progressive.jpg", progressive), 0);
    EXPECT_EQ(grey.size(), QSize(90, 70));
    EXPECT_EQ(qRed(grey.pixel(45, 35)), qBlue(grey.pixel(45, 35)));
    EXPECT_TRUE(Near(progressive.pixel(45, 35), photo.pixel(45, 35), 12));
}

// Code 1 is for a path that cannot be opened, including a folder, and code 2 for content that is
// not a complete JPEG. The BusyRecorder must see at least one busy period and end with a depth of
// 0.
TEST(Jpeg, FailuresAreCodesAndNeverCrash) {
    BusyRecorder busy;
    TempDir dir;
    QImage kept = Filled(3, 3, qRgb(1, 2, 3));
    EXPECT_EQ(LoadJpegToBitmap(dir / "missing.jpg", kept), 1);
    EXPECT_EQ(LoadJpegToBitmap(dir.path(), kept), 1); // a folder
    EXPECT_EQ(LoadJpegToBitmap(dir.write("text.jpg", "<html>not found</html>"), kept), 2);

    ASSERT_EQ(SaveBitmapAsJpeg(Photo(120, 80), dir / "whole.jpg"), 0);
    const std::string whole = ReadBytes(dir / "whole.jpg");
    // The lengths run from an empty file through a cut header to all but the last two bytes. Every
    // one must give code 2.
    for (const std::size_t length : {std::size_t{0}, std::size_t{2}, std::size_t{30},
                                     std::size_t{400}, whole.size() / 2, whole.size() - 2}) {
        const auto cut = dir.write("cut.jpg", whole.substr(0, length));
        EXPECT_EQ(LoadJpegToBitmap(cut, kept), 2) << length;
    }
    std::string scrambled = whole;
    // Sets every seventh byte from offset 200 to 0xFF. Here only the absence of a crash is
    // required.
    for (std::size_t i = 200; i < scrambled.size(); i += 7) scrambled[i] = '\xFF';
    LoadJpegToBitmap(dir.write("scrambled.jpg", scrambled), kept); // any code, no crash
    EXPECT_EQ(kept.size(), QSize(3, 3)); // failures leave the bitmap alone
    EXPECT_EQ(kept.pixel(1, 1), qRgb(1, 2, 3));

    // Saving gives code 2 for a null image and 3 for a folder that does not exist; neither leaves
    // a file behind.
    EXPECT_EQ(SaveBitmapAsJpeg(QImage(), dir / "none.jpg"), 2);
    EXPECT_EQ(SaveBitmapAsJpeg(kept, dir / "no-folder" / "x.jpg"), 3);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.jpg"));
    EXPECT_GT(busy.begun, 0);
    EXPECT_EQ(busy.depth, 0); // the hourglass is gone on every path
}

// CropJpegFile returns 1 for a missing source, 12 for a non-JPEG source, 33 for an unwritable
// target and 0 on success. Given 0xDDDDDD, the white background is cropped away, leaving the 32×16
// black square.
TEST(CropJpegFile, CodesAndTheCroppedPicture) {
    TempDir dir;
    // A black square on white, on whole 16-pixel blocks so the JPEG keeps its edges sharp.
    const QImage picture =
        WithSquare(96, 64, qRgb(255, 255, 255), QRect(32, 16, 32, 16), qRgb(0, 0, 0));
    ASSERT_EQ(SaveBitmapAsJpeg(picture, dir / "square.jpg"), 0);

    EXPECT_EQ(CropJpegFile(dir / "missing.jpg", dir / "out.jpg", 0xDDDDDD), 1);
    EXPECT_EQ(CropJpegFile(dir.write("bad.jpg", "GIF89a"), dir / "out.jpg", 0xDDDDDD), 12);
    EXPECT_EQ(CropJpegFile(dir / "square.jpg", dir / "no-folder" / "out.jpg", 0xDDDDDD), 33);

    EXPECT_EQ(CropJpegFile(dir / "square.jpg", dir / "out.jpg", 0xDDDDDD), 0);
    QImage cropped;
    ASSERT_EQ(LoadJpegToBitmap(dir / "out.jpg", cropped), 0);
    EXPECT_EQ(cropped.size(), QSize(32, 16));
    EXPECT_TRUE(Near(cropped.pixel(16, 8), qRgb(0, 0, 0), 8));

    EXPECT_EQ(AutoCropJpegFile(dir / "square.jpg", dir / "auto.jpg"), 0);
    ASSERT_EQ(LoadJpegToBitmap(dir / "auto.jpg", cropped), 0);
    EXPECT_EQ(cropped.size(), QSize(32, 16));
    EXPECT_EQ(AutoCropJpegFile(dir / "missing.jpg", dir / "auto.jpg"), 1);
}

// ResizePicture fits the picture into the box, keeping its aspect ratio, and can enlarge it. For
// example, 300×200 into 101×51 scales by 51 / 200, so the width is 76.5, which rounds to 77.
TEST(Pixlar, SizeAndResizeKeepTheAspectRatio) {
    TempDir dir;
    ASSERT_TRUE(
        Photo(300, 200).save(QString::fromStdString((dir / "wide.jpg").string()), "JPEG", 90));
    ASSERT_EQ(SaveBitmapAsJpeg(Photo(100, 400), dir / "tall.jpg"), 0);
    ASSERT_EQ(SaveBitmapAsJpeg(Photo(40, 20), dir / "small.jpg"), 0);

    // PictureSize returns its code together with the size, both read here from a file written by
    // Qt.
    const PictureSizeResult wide = PictureSize(dir / "wide.jpg");
    EXPECT_EQ(wide.code, 0);
    EXPECT_EQ(QSize(wide.width, wide.height), QSize(300, 200));

    struct Case {
        const char* file;
        int boxWidth, boxHeight;
        QSize expected;
    };
    const Case cases[] = {
        {"wide.jpg", 101, 51, {77, 51}},   // 76.5 rounded, height fills the box
        {"wide.jpg", 60, 200, {60, 40}},   // width fills the box
        {"tall.jpg", 101, 51, {13, 51}},   // 12.75
        {"small.jpg", 101, 51, {101, 51}}, // enlarged to the box: 50.5
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResizePicture(dir / c.file, dir / "out.jpg", c.boxWidth, c.boxHeight, 0), 0);
        int width = 0, height = 0;
        ASSERT_EQ(Pixlar_Rozmery(dir / "out.jpg", width, height), 0) << c.file;
        EXPECT_EQ(QSize(width, height), c.expected) << c.file << " " << c.boxWidth;
    }
    // The colours survive the filtering: the middle of the picture stays the middle.
    QImage source, scaled;
    ASSERT_EQ(LoadJpegToBitmap(dir / "wide.jpg", source), 0);
    // 150×100 is exactly half of 300×200, so pixel (75, 50) of the result matches (150, 100) of
    // the source.
    ASSERT_EQ(Pixlar_ZmenaRozmeru(dir / "wide.jpg", dir / "half.jpg", 150, 100, 0), 0);
    ASSERT_EQ(LoadJpegToBitmap(dir / "half.jpg", scaled), 0);
    EXPECT_TRUE(Near(scaled.pixel(75, 50), source.pixel(150, 100), 12))
        << std::hex << scaled.pixel(75, 50) << " " << source.pixel(150, 100);
}

// On failure Pixlar_Rozmery returns 1 for a missing file and 2 for an unreadable one, and leaves
// width and height as they were. Pixlar_ZmenaRozmeru returns 1 for missing, 2 for undecodable or
// cut-short input, 3 for a zero box width or a last argument of 1, and 4 for an unwritable target.
// No output file is left by any of these.
TEST(Pixlar, FailureCodes) {
    TempDir dir;
    ASSERT_EQ(SaveBitmapAsJpeg(Photo(50, 50), dir / "a.jpg"), 0);
    int width = -1, height = -1;
    EXPECT_EQ(Pixlar_Rozmery(dir / "missing.jpg", width, height), 1);
    // This three-byte file stops before any size could be read.
    EXPECT_EQ(Pixlar_Rozmery(dir.write("bad.jpg", "\xFF\xD8\xFF"), width, height), 2);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(PictureSize(dir / "bad.jpg").code, 2);
    // The size comes from the header alone: a picture cut short after it still tells its size.
    const std::string whole = ReadBytes(dir / "a.jpg");
    EXPECT_EQ(
        Pixlar_Rozmery(dir.write("cut.jpg", whole.substr(0, whole.size() - 100)), width, height),
        0);
    EXPECT_EQ(QSize(width, height), QSize(50, 50));

    EXPECT_EQ(Pixlar_ZmenaRozmeru(dir / "missing.jpg", dir / "o.jpg", 10, 10, 0), 1);
    EXPECT_EQ(Pixlar_ZmenaRozmeru(dir / "bad.jpg", dir / "o.jpg", 10, 10, 0), 2);
    EXPECT_EQ(Pixlar_ZmenaRozmeru(dir / "cut.jpg", dir / "o.jpg", 10, 10, 0), 2);
    EXPECT_EQ(Pixlar_ZmenaRozmeru(dir / "a.jpg", dir / "o.jpg", 0, 10, 0), 3);
    EXPECT_EQ(Pixlar_ZmenaRozmeru(dir / "a.jpg", dir / "o.jpg", 10, 10, 1), 3);
    EXPECT_EQ(Pixlar_ZmenaRozmeru(dir / "a.jpg", dir / "no-folder" / "o.jpg", 10, 10, 0), 4);
    EXPECT_FALSE(std::filesystem::exists(dir / "o.jpg"));
}
