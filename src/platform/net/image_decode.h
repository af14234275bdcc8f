#pragma once
// Decoding of downloaded pictures. Only the formats the game uses (PNG and JPEG) are accepted, told
// apart by their signature, and the size their header declares is checked before any pixel is
// decoded: the decoder underneath knows many more formats, and some of its readers are not safe on
// hostile input.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/image.h"

namespace engine {

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;
    int height = 0;
};

// The format and size from the signature and header alone; Unknown (with `error`) when the bytes are
// not a PNG or JPEG with a usable header.
ImageHeader readImageHeader(std::span<const uint8_t> bytes, std::string& error);

// The picture, or null with `error` when the header is refused, it has more than maxPixels pixels, or
// the body does not decode.
ImagePtr decodeImage(std::span<const uint8_t> bytes, size_t maxPixels, std::string& error);

}  // namespace engine
