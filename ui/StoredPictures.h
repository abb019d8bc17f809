#pragma once
// The small pictures of the style's standard set, as Qt read them from its own files when the
// programs were built (the build step in ui/pictures writes them).

#include <QImage>
#include <cstddef>

namespace ui {

struct StoredPicture {
    const char* stem;
    int side;
    int format;  // a QImage::Format
    int width;
    int height;
    int bytesPerLine;
    const unsigned char* pixels;
    const unsigned int* colors;  // the color table of an indexed picture, else null
    int colorCount;
    const unsigned char* colorSpace;  // the ICC profile of a picture that has a color space
    int colorSpaceSize;
};

extern const StoredPicture kStoredPictures[];
extern const std::size_t kStoredPictureCount;

// The picture stored for the file of `stem` at `side` pixels; null when none is.
const StoredPicture* FindStoredPicture(const char* stem, int side);

// The stored picture as the image Qt read from the file.
QImage StoredImage(const StoredPicture& picture);

}  // namespace ui
