#pragma once
// Cutting the plain margins off pictures.

#include <filesystem>

#include <QImage>

#include "common/canvas.h"

// The colour of the bottom-left pixel; 0 when there is no bitmap.
TColor BottomLeftColour(const QImage& bitmap);

// Cuts the bitmap to the smallest rectangle holding every pixel that is not background. A pixel
// is background when it is at least as light as a light `background` in every channel (or at
// least as dark as a dark one). A picture of background only is left unchanged.
// 0 done or nothing to do; 1 no bitmap; 2 no working bitmap could be made; 3 the result cannot be
// copied back.
int CropToContent(QImage& bitmap, TColor background);

// Loads a JPEG, crops it against `background` and saves it as `target`.
// 0 done; 1 the source does not exist; 2 no bitmap could be made; 10 + the load code of
// LoadJpegToBitmap; 20 + the crop code; 30 + the save code of SaveBitmapAsJpeg.
int CropJpegFile(const std::filesystem::path& source, const std::filesystem::path& target,
                 TColor background);
// As CropJpegFile, with the background colour taken from the picture's bottom-left pixel.
int AutoCropJpegFile(const std::filesystem::path& source, const std::filesystem::path& target);
