/*
 * Moves RGBA images between files, memory and PNG bytes through the stb libraries. Loading and
 * decoding both finish in fromStb, so they hand back the same packed layout that resampling and
 * encoding read. Those two refuse an image without pixels, and a failure reported by stb becomes a
 * CError.
 */
#include "fkimage.h"

#include "fkerror.h"

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>

namespace Facekit {

namespace {

CImage fromStb(unsigned char* data, int width, int height)
{
    // The owner is set up before the vector allocates, so stb's buffer is freed even when that
    // allocation throws.
    std::unique_ptr<unsigned char, void (*)(void*)> owner(data, stbi_image_free);
    CImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(data, data + static_cast<size_t>(width) * height * 4);
    return image;
}

void appendBytes(void* context, void* data, int size)
{
    // stb may deliver one PNG in several blocks, so each is appended to the string passed as
    // context.
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace

CImage loadImage(const std::string& path)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb convert to RGBA whatever the file holds; channels only receives the
    // file's own count.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data)
        throw CError("Facekit: cannot load image " + path + ": " + stbi_failure_reason());
    return fromStb(data, width, height);
}

CImage resample(const CImage& image, int width, int height)
{
    if (image.empty() || width < 1 || height < 1)
        throw CError("Facekit: cannot resample an empty image");
    CImage out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * height * 4);
    // A stride of 0 tells stb that the rows are packed, as they are in both buffers.
    if (!stbir_resize_uint8(image.pixels.data(), image.width, image.height, 0, out.pixels.data(), width, height, 0, 4))
        throw CError("Facekit: resampling failed");
    return out;
}

std::string encodePng(const CImage& image)
{
    if (image.empty())
        throw CError("Facekit: cannot encode an empty image");
    std::string out;
    if (!stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4))
        throw CError("Facekit: PNG encoding failed");
    return out;
}

CImage decodePng(const std::string& data)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data.data()),
                                                  static_cast<int>(data.size()), &width, &height, &channels, 4);
    if (!pixels)
        throw CError("Facekit: cannot decode the texture");
    return fromStb(pixels, width, height);
}

} // namespace Facekit
