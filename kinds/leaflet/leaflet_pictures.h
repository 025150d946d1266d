#pragma once
// The pictures of the leaflet's goods: each downloaded into a temporary file, its plain margins
// cut off and scaled into the box of its row. Every temporary file is removed on every path.

#include <filesystem>
#include <string_view>

#include <QImage>

// The picture at `url` scaled to fit width × height. 0 and the bitmap; otherwise the step that
// failed (the bitmap is left as it was): 1 no temporary file, 2 the download, 3 the margins could
// not be cut (not a picture), 4 the scaling, 5 the scaled picture could not be read.
int LoadLeafletPicture(std::string_view url, int width, int height, QImage& bitmap);
// The same for a picture already downloaded (`bytes` as they came; empty for a failed download,
// step 2).
int LeafletPictureFromBytes(std::string_view bytes, int width, int height, QImage& bitmap);

// The temporary files of the pictures are made here, named "albert*.jpg".
std::filesystem::path LeafletPictureFolder();
