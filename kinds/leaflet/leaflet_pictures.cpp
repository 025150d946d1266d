// The pictures of the leaflet's goods, through temporary files that never outlive one picture.

#include "kinds/leaflet/leaflet_pictures.h"

#include <cstdio>
#include <system_error>

#include "common/crop.h"
#include "common/download.h"
#include "common/jpeg.h"
#include "common/paths.h"
#include "common/pixlar.h"

namespace {

// A new, empty temporary file, removed when the object goes.
class TemporaryPicture {
public:
    // A nonzero result from CreateWorkFile clears the path, so Made() is false and the destructor
    // removes nothing.
    TemporaryPicture() {
        if (CreateWorkFile(LeafletPictureFolder(), "albert", true, "jpg", path_) != 0)
            path_.clear();
    }
    ~TemporaryPicture() {
        if (path_.empty()) return;
        // Errors of the removal are swallowed, so the destructor never throws.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    // Copying is deleted so that two objects never remove the same file.
    TemporaryPicture(const TemporaryPicture&) = delete;
    TemporaryPicture& operator=(const TemporaryPicture&) = delete;

    bool Made() const { return !path_.empty(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

std::filesystem::path LeafletPictureFolder() {
    return TempFolder();
}

namespace {

// The picture of the file cut and scaled into width × height; the steps as LoadLeafletPicture's.
int ScaleDownloaded(const TemporaryPicture& downloaded, int width, int height, QImage& bitmap) {
    QImage scaled;
    {
        // The inner scope ends the cropped and resized objects, removing their files, before the
        // bitmap is handed out; scaled lives outside it so it survives.
        TemporaryPicture cropped;
        if (!cropped.Made()) return 1;
        if (AutoCropJpegFile(downloaded.Path(), cropped.Path()) != 0) return 3;
        TemporaryPicture resized;
        if (!resized.Made()) return 1;
        if (Pixlar_ZmenaRozmeru(cropped.Path(), resized.Path(), width, height, 0) != 0) return 4;
        // The sizes read back are not used further; only a failure to read them counts, as step 5.
        int pictureWidth = 0;
        int pictureHeight = 0;
        if (Pixlar_Rozmery(resized.Path(), pictureWidth, pictureHeight) != 0 ||
            LoadJpegToBitmap(resized.Path(), scaled) != 0)
            return 5;
    }
    // The bitmap is assigned only here, on success, so on any failure the caller's bitmap stays as
    // it was.
    bitmap = std::move(scaled);
    return 0;
}

} // namespace

int LoadLeafletPicture(std::string_view url, int width, int height, QImage& bitmap) {
    // The downloaded file lives until ScaleDownloaded returns, so it is removed only after
    // cropping has read it.
    TemporaryPicture downloaded;
    if (!downloaded.Made()) return 1;
    if (DownloadToFile(url, downloaded.Path()) != 0) return 2;
    return ScaleDownloaded(downloaded, width, height, bitmap);
}

int LeafletPictureFromBytes(std::string_view bytes, int width, int height, QImage& bitmap) {
    // Empty bytes count as a failed download, step 2, before any file is made.
    if (bytes.empty()) return 2;
    TemporaryPicture downloaded;
    if (!downloaded.Made()) return 1;
    {
        // Failing to open, write or close the file all give code 1; fclose runs even after a short
        // write so the handle is closed.
        std::FILE* file = std::fopen(downloaded.Path().c_str(), "wb");
        if (!file) return 1;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (std::fclose(file) != 0 || !written) return 1;
    }
    return ScaleDownloaded(downloaded, width, height, bitmap);
}
