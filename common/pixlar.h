#pragma once
// Our small picture library: JPEG size and resizing into a box.
//
// Result codes of both functions:
//   0 done
//   1 the source file does not exist
//   2 the source is not a readable JPEG
//   3 the box is empty (width or height below 1) or the flags are unknown
//   4 the target cannot be written

#include <filesystem>

// The width and height of a JPEG picture, read from its header only.
int Pixlar_Rozmery(const std::filesystem::path& file, int& width, int& height);

// Writes `target` as a JPEG copy of `source` scaled to fit the box width × height with the aspect
// ratio kept (area-averaged when shrinking). `flags` must be 0.
int Pixlar_ZmenaRozmeru(const std::filesystem::path& source, const std::filesystem::path& target,
                        int width, int height, int flags);

struct PictureSizeResult {
    int code = 0;
    int width = 0;
    int height = 0;
};
// Pixlar_Rozmery as a result record.
PictureSizeResult PictureSize(const std::filesystem::path& file);
// Pixlar_ZmenaRozmeru with the box (a, b) and flags c.
int ResizePicture(const std::filesystem::path& source, const std::filesystem::path& target, int a,
                  int b, int c);
