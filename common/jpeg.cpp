#include "common/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <system_error>

#include "common/jpeg_binding.h"

#include <jerror.h> // after jpeglib.h, which it needs

#include "common/wait_cursor.h"

// libjpeg reports fatal errors through a callback that must not return. Ours jumps back with
// longjmp to the routine that started the work. The routines that call setjmp hold no C++ object
// with a destructor, so the jump skips nothing; every such object lives in their callers.

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool cutShort = false; // the data ended before the picture did
};

[[noreturn]] void OnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

// Warnings and trace messages are not printed; a premature end of the data is remembered.
void OnMessage(j_common_ptr info, int level) {
    if (level < 0) {
        auto* manager = reinterpret_cast<ErrorManager*>(info->err);
        if (info->err->msg_code == JWRN_JPEG_EOF) manager->cutShort = true;
    }
}

void InitErrors(const TJpegBinding& j, ErrorManager& manager) {
    j.jpeg_std_error(&manager.pub);
    manager.pub.error_exit = OnError;
    manager.pub.emit_message = OnMessage;
    manager.cutShort = false;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File Open(const std::filesystem::path& file, const char* mode) {
    return File(std::fopen(file.c_str(), mode));
}

bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

// Pictures beyond this many pixels are refused rather than allocated.
constexpr long long kMostPixels = 100LL * 1000 * 1000;

// Byte order of QImage::Format_RGB32 in memory.
constexpr J_COLOR_SPACE kRgb32Layout =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

enum DecodeResult { kDecoded, kHeaderOnly, kBadJpeg, kCannotConvert };

// Reads the header (and, with `bitmap`, the whole picture into it). Holds no C++ object.
DecodeResult Decode(const TJpegBinding& j, std::FILE* in, QImage* bitmap, int* width, int* height) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    InitErrors(j, errors);
    info.err = &errors.pub;
    if (setjmp(errors.jump)) {
        j.jpeg_destroy_decompress(&info);
        return kBadJpeg;
    }
    j.jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    j.jpeg_stdio_src(&info, in);
    j.jpeg_read_header(&info, TRUE);
    *width = static_cast<int>(info.image_width);
    *height = static_cast<int>(info.image_height);
    if (!bitmap) {
        j.jpeg_destroy_decompress(&info);
        return errors.cutShort ? kBadJpeg : kHeaderOnly;
    }
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK ||
        static_cast<long long>(info.image_width) * info.image_height > kMostPixels) {
        j.jpeg_destroy_decompress(&info);
        return kCannotConvert;
    }
    info.out_color_space = kRgb32Layout;
    j.jpeg_start_decompress(&info);
    // The temporary QImage is gone before the next libjpeg call, so nothing is skipped by a jump.
    *bitmap = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                     QImage::Format_RGB32);
    if (bitmap->isNull()) {
        j.jpeg_destroy_decompress(&info);
        return kCannotConvert;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = bitmap->scanLine(static_cast<int>(info.output_scanline));
        j.jpeg_read_scanlines(&info, &row, 1);
    }
    j.jpeg_finish_decompress(&info);
    j.jpeg_destroy_decompress(&info);
    return errors.cutShort ? kBadJpeg : kDecoded;
}

enum EncodeResult { kEncoded, kNoObject, kWriteFailed };

// Writes an RGB32 bitmap. Holds no C++ object.
EncodeResult Encode(const TJpegBinding& j, const QImage* bitmap, std::FILE* out) {
    jpeg_compress_struct info;
    ErrorManager errors;
    InitErrors(j, errors);
    info.err = &errors.pub;
    // A jump before the object exists means it could not be made.
    volatile bool created = false;
    if (setjmp(errors.jump)) {
        j.jpeg_destroy_compress(&info);
        return created ? kWriteFailed : kNoObject;
    }
    j.jpeg_CreateCompress(&info, JPEG_LIB_VERSION, sizeof info);
    created = true;
    j.jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(bitmap->width());
    info.image_height = static_cast<JDIMENSION>(bitmap->height());
    info.input_components = 4;
    info.in_color_space = kRgb32Layout;
    j.jpeg_set_defaults(&info);
    j.jpeg_set_quality(&info, 90, TRUE);
    j.jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto row =
            const_cast<JSAMPROW>(bitmap->constScanLine(static_cast<int>(info.next_scanline)));
        j.jpeg_write_scanlines(&info, &row, 1);
    }
    j.jpeg_finish_compress(&info);
    j.jpeg_destroy_compress(&info);
    return kEncoded;
}

} // namespace

int LoadJpegToBitmap(const std::filesystem::path& file, QImage& bitmap) {
    WaitCursor busy;
    if (!Exists(file)) return 1;
    const File in = Open(file, "rb");
    // Without libjpeg no JPEG can be read.
    const TJpegBinding* const j = Jpeg();
    if (!in || !j) return 2;
    QImage picture;
    int width = 0, height = 0;
    switch (Decode(*j, in.get(), &picture, &width, &height)) {
    case kDecoded:
        bitmap = std::move(picture);
        return 0;
    case kCannotConvert:
        return 3;
    default:
        return 2;
    }
}

int SaveBitmapAsJpeg(const QImage& bitmap, const std::filesystem::path& file) {
    WaitCursor busy;
    if (bitmap.isNull()) return 2;
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) return 2;
    // Without libjpeg no JPEG object can be made; the file is then not touched.
    const TJpegBinding* const j = Jpeg();
    if (!j) return 1;
    File out = Open(file, "wb");
    if (!out) return 3;
    const EncodeResult result = Encode(*j, &rgb, out.get());
    const bool flushed = std::fflush(out.get()) == 0 && !std::ferror(out.get());
    const bool closed = std::fclose(out.release()) == 0;
    if (result == kEncoded && flushed && closed) return 0;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return result == kNoObject ? 1 : 3;
}

int ReadJpegSize(const std::filesystem::path& file, int& width, int& height) {
    if (!Exists(file)) return 1;
    const File in = Open(file, "rb");
    const TJpegBinding* const j = Jpeg();
    if (!in || !j) return 2;
    int w = 0, h = 0;
    if (Decode(*j, in.get(), nullptr, &w, &h) != kHeaderOnly) return 2;
    width = w;
    height = h;
    return 0;
}
