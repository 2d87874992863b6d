#pragma once
// RGBA images: 4 bytes a pixel (red, green, blue, alpha), rows packed.

#include "facekit_global.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Facekit {

struct FACEKIT_EXPORT CImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool empty() const { return pixels.empty(); }
};

// Throws CError when the file cannot be read as an image.
FACEKIT_EXPORT CImage loadImage(const std::string& path);
FACEKIT_EXPORT CImage resample(const CImage& image, int width, int height);
FACEKIT_EXPORT std::string encodePng(const CImage& image);
FACEKIT_EXPORT CImage decodePng(const std::string& data);

} // namespace Facekit
