#pragma once
// JPEG pictures to and from bitmaps (QImage, Format_RGB32). The hourglass cursor shows while a
// picture is read or written.

#include <filesystem>

#include <QImage>

// 0 loaded; 1 the file does not exist; 2 the JPEG cannot be read (not a JPEG, corrupt, cut
// short); 3 the picture cannot be converted to a bitmap (unsupported colour space, too large).
// On failure `bitmap` is left as it was.
int LoadJpegToBitmap(const std::filesystem::path& file, QImage& bitmap);

// 0 saved; 1 no JPEG object could be made; 2 the bitmap cannot be converted (none given);
// 3 the file cannot be written (no half-written file is left behind).
int SaveBitmapAsJpeg(const QImage& bitmap, const std::filesystem::path& file);

// A JPEG's size from its header alone: 0 read; 1 the file does not exist; 2 not a readable JPEG.
int ReadJpegSize(const std::filesystem::path& file, int& width, int& height);
